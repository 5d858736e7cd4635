#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "device/frame.h"
#include "device/retrace.h"
#include "host/sdl/display_wait.h"
#include "host/sdl/key_map.h"
#include "host/sdl/sdl_screen.h"

namespace zwerk {
namespace {

constexpr host::Nanos kMilli = 1'000'000;
// Sleeps end this far before a deadline; the rest is spun, since the system
// may wake a sleeper late by more than the retrace interval.
constexpr host::Nanos kSpinMargin = kMilli;
// Each trip to the display server costs a few system calls, and a waiting
// menu polls 70 times a second: TakeKeys asks again only when no one has
// for this long...
constexpr host::Nanos kFreshEvents = kMilli;
// ...and Present only when nothing else has for this long, which still keeps
// the window answering.
constexpr host::Nanos kPumpInterval = 30 * kMilli;

// SDL's video system, started first and stopped last.
struct VideoSystem {
  VideoSystem() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
      throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    // With no display SDL falls back to drawing nowhere; a game nobody can
    // see is an error unless that was asked for.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
      SDL_Quit();
      throw std::runtime_error("no display to open the window on");
    }
  }
  ~VideoSystem() { SDL_Quit(); }
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;
};

}  // namespace

struct SdlHost::Impl {
  Impl() : screen("Zwerk Day"), display(screen.window()) {
    SDL_StartTextInput();
    start = SDL_GetPerformanceCounter();
    frequency = SDL_GetPerformanceFrequency();
  }

  host::Nanos Now() const {
    const std::uint64_t ticks = SDL_GetPerformanceCounter() - start;
    return static_cast<host::Nanos>(ticks / frequency * 1'000'000'000 +
                                    ticks % frequency * 1'000'000'000 / frequency);
  }

  void Handle(const SDL_Event& event) {
    // Only the text sent with a keypad key's own key-down replaces it.
    const std::optional<std::size_t> keypadKey = std::exchange(replaceableKey, std::nullopt);
    switch (event.type) {
      case SDL_QUIT:
        throw host::ProgramExit{0};
      case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        if (std::optional<sdl::KeyDown> down =
                sdl::KeyDownString(key.scancode, key.sym, key.mod, event.key.repeat != 0)) {
          if (down->textReplaces) replaceableKey = keys.size();
          keys.push_back(host::KeyEvent{std::move(down->keyString)});
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (keypadKey) keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(*keypadKey));
        for (std::string& s : sdl::TextKeyStrings(event.text.text))
          keys.push_back(host::KeyEvent{std::move(s)});
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) redraw = true;
        break;
      default:
        break;
    }
  }

  // Asks the display server for new events and handles them.
  void Pump() {
    lastPump = Now();
    drewSincePump = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
  }

  // Handles the events SDL already holds, without asking the display server.
  void Drain() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
      Handle(event);
  }

  bool SameAsShown(const Frame& frame) const {
    return frame.palette == shownPalette &&
           std::memcmp(frame.bytes.data(), shownBytes.data(), shownBytes.size()) == 0;
  }

  void Show(const Frame& frame) {
    std::memcpy(shownBytes.data(), frame.bytes.data(), shownBytes.size());
    shownPalette = frame.palette;
    redraw = false;
    drewSincePump = true;
    screen.Show(frame);
  }

  // Shows the latest frame unless this refresh has had its look already.
  void Flush() {
    const std::int64_t refresh = retrace::RefreshIndex(Now());
    if (!latest || refresh == lastLook) return;
    lastLook = refresh;
    if (redraw || !SameAsShown(*latest)) Show(*latest);
  }

  // Sleeps on the display server's connection until a key or the deadline.
  void WaitOnDisplay(host::Nanos deadline) {
    // Drawing may have read events off the connection that no one has
    // handled yet; waiting on the connection would not see them.
    if (drewSincePump)
      Pump();
    else
      Drain();
    while (keys.empty()) {
      const host::Nanos left = deadline - Now();
      if (left <= 0) return;
      display.Wait(left);
      Pump();
    }
  }

  void WaitWithSdl(host::Nanos deadline) {
    while (keys.empty()) {
      const host::Nanos left = deadline - Now();
      if (left <= 0) return;
      if (left < kMilli) {
        // Too short for SDL's millisecond timeout; a key now waits for the next poll.
        std::this_thread::sleep_for(std::chrono::nanoseconds(left));
        return;
      }
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(left / kMilli))) {
        Handle(event);
        Drain();
      }
      lastPump = Now();
    }
  }

  VideoSystem video;
  sdl::SdlScreen screen;
  sdl::DisplayWait display;
  std::uint64_t start = 0;
  std::uint64_t frequency = 1;
  std::vector<host::KeyEvent> keys;
  // Where in `keys` the keypad key just pressed sits, until its text may come.
  std::optional<std::size_t> replaceableKey;
  host::Nanos lastPump = 0;
  const Frame* latest = nullptr;
  std::int64_t lastLook = std::numeric_limits<std::int64_t>::min();
  std::array<std::uint8_t, Frame::kVisibleBytes> shownBytes{};
  Palette shownPalette{};
  bool redraw = true;
  bool drewSincePump = false;
};

SdlHost::SdlHost() : impl_(std::make_unique<Impl>()) {}
SdlHost::~SdlHost() = default;

host::Nanos SdlHost::Now() { return impl_->Now(); }

void SdlHost::SleepUntil(host::Nanos deadline) {
  impl_->Flush();
  for (host::Nanos left = deadline - Now(); left > kSpinMargin; left = deadline - Now())
    std::this_thread::sleep_for(std::chrono::nanoseconds(left - kSpinMargin));
  while (Now() < deadline) {
  }
}

void SdlHost::WaitForInput(host::Nanos deadline) {
  impl_->Flush();
  if (impl_->display.available())
    impl_->WaitOnDisplay(deadline);
  else
    impl_->WaitWithSdl(deadline);
}

void SdlHost::TakeKeys(std::vector<host::KeyEvent>& out) {
  if (impl_->drewSincePump || Now() - impl_->lastPump > kFreshEvents)
    impl_->Pump();
  else
    impl_->Drain();
  for (host::KeyEvent& key : impl_->keys) out.push_back(std::move(key));
  impl_->keys.clear();
  impl_->replaceableKey.reset();
}

void SdlHost::Present(const Frame& frame) {
  if (Now() - impl_->lastPump > kPumpInterval) impl_->Pump();
  impl_->latest = &frame;
  // Busy for a whole refresh without waiting: show what there is.
  if (retrace::RefreshIndex(Now()) > impl_->lastLook + 1) impl_->Flush();
}

void SdlHost::PresentNow(const Frame& frame) { impl_->Show(frame); }

}  // namespace zwerk
