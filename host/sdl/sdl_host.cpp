#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "device/frame.h"
#include "device/key_string.h"
#include "device/retrace.h"
#include "device/terminal_text.h"
#include "host/close_request.h"
#include "host/key_playback.h"
#include "host/key_wait.h"
#include "host/screenshot.h"
#include "host/sdl/display_wait.h"
#include "host/sdl/gamepad.h"
#include "host/sdl/key_map.h"
#include "host/sdl/key_remap.h"
#include "host/sdl/sdl_screen.h"
#include "host/sdl/video_start.h"
#include "host/sdl/wall_clock.h"
#include "host/sdl/window_keys.h"
#include "host/sdl/window_loss.h"
#include "host/sdl/window_title.h"
#include "host/wall_pace.h"
#include "host/window_icon.h"
#include "settings/told.h"

namespace zwerk {
namespace {

constexpr host::Nanos kMilli = 1'000'000;
// Each trip to the display server costs a few system calls, and a waiting
// menu polls 70 times a second: TakeKeys asks again only when no one has
// for this long...
constexpr host::Nanos kFreshEvents = kMilli;
// ...and Present only when nothing else has for this long, which still keeps
// the window answering.
constexpr host::Nanos kPumpInterval = 30 * kMilli;
// How long a screenshot's name stays in the window's title.
constexpr host::Nanos kTitleNotice = 4'000 * kMilli;
const char* const kTitle = "Zwerk Day";

// SDL's video system, started first and stopped last.
struct VideoSystem {
  VideoSystem() {
    sdl::PrepareVideo(ZWERK_APP_ID);
    sdl::WatchForWindowLoss();  // before SDL opens the display
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      // A display that is named but does not answer is not the same as none.
      const char* named = SDL_getenv("DISPLAY");
      if (SDL_getenv("SDL_VIDEODRIVER"))
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
      if (named && named[0] != '\0')
        throw std::runtime_error(std::string("cannot open the display ") + ForTerminal(named) +
                                 ": " + SDL_GetError());
      throw std::runtime_error("no display to open the window on");
    }
    // Without controller support the keyboard still plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // With no display SDL falls back to drawing nowhere; a game nobody can
    // see is an error unless that was asked for.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error("no display to open the window on");
    }
  }
  // Counted by SDL, so a second window (a test's, a benchmark's) keeps its own.
  ~VideoSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER); }
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;
};

}  // namespace

struct SdlHost::Impl {
  explicit Impl(const WindowSettings& asked)
      : settings(asked),
        screen(kTitle, asked.aspect, asked.scale, asked.fullscreen, asked.fill, asked.saved,
               asked.maximised),
        display(screen.window()),
        pace(sdl::WallNow, sdl::SleepUntilWall) {
    std::vector<std::string> warnings;
    remap = sdl::KeyRemap(asked.keys, asked.buttons, warnings);
    settings::TellWarnings(std::cerr, "zwerk-day: settings: ", warnings);
    SDL_StartTextInput();
    if (!asked.icon.empty()) SetIcon(asked.icon);
  }

  // Without its icon the window has the system's, and the game plays.
  void SetIcon(const std::filesystem::path& file) {
    std::vector<std::uint8_t> rgba;
    if (const file_io::Cause cause = host::ReadWindowIcon(file, rgba); !cause.empty())
      std::cerr << "zwerk-day: no window icon: " << ForTerminal(file.string()) << ": " << cause
                << '\n';
    else
      screen.SetIcon(std::move(rgba));
  }

  // The wall clock, counted like the game's time.
  host::Nanos Wall() const { return pace.Wall(); }

  void Handle(const SDL_Event& event) {
    // Only the text sent with a keypad key's own key-down replaces it.
    const std::optional<std::size_t> keypadKey = std::exchange(replaceableKey, std::nullopt);
    // The text a key the player gave another meaning types is not the game's.
    const bool remappedKey = std::exchange(textRemapped, false);
    if (const std::optional<sdl::PlayerInput> used = sdl::InputOf(event)) title.Used(*used);
    if ((event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) &&
        remap.Button(event.cbutton.button)) {
      if (event.type == SDL_CONTROLLERBUTTONDOWN)
        keys.push_back(host::KeyEvent{*remap.Button(event.cbutton.button)});
      return;
    }
    if (pads.Handle(event, sdl::WallNow(), keys)) return;
    switch (event.type) {
      case SDL_QUIT:
        close.Ask();
        break;
      case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        if (const std::optional<sdl::WindowCommand> command =
                sdl::WindowCommandOf(key.scancode, key.mod)) {
          if (event.key.repeat == 0) Do(*command);
          break;
        }
        if (std::optional<std::string> given = remap.Key(key.sym)) {
          keys.push_back(host::KeyEvent{std::move(*given)});
          textRemapped = true;
          break;
        }
        if (std::optional<sdl::KeyDown> down =
                sdl::KeyDownString(key.scancode, key.sym, key.mod, event.key.repeat != 0)) {
          if (down->textReplaces) replaceableKey = keys.size();
          keys.push_back(host::KeyEvent{std::move(down->keyString)});
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (remappedKey) break;
        if (keypadKey) keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(*keypadKey));
        for (std::string& s : sdl::TextKeyStrings(event.text.text))
          keys.push_back(host::KeyEvent{std::move(s)});
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          Invalidate();
        // Without the focus nothing held repeats.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pads.ReleaseAll();
        Watch(event.window.event);
        screen.FitFrame();
        screen.Track();
        break;
      default:
        break;
    }
  }

  // Whether the player is looking: the window focused and not minimised.
  void Watch(Uint8 windowEvent) {
    switch (windowEvent) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused = false;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused = true;
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        minimised = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        minimised = false;
        break;
      default:
        break;
    }
    if (focused && !minimised) pausedWhileAway = false;
  }

  void Do(sdl::WindowCommand command) {
    switch (command) {
      case sdl::WindowCommand::kToggleFullscreen:
        screen.ToggleFullscreen();
        Invalidate();
        break;
      case sdl::WindowCommand::kScreenshot:
        SaveScreenshot();
        break;
    }
  }

  // A screenshot is told where the player looks, outside the game's picture,
  // and on stderr; one that fails is the player's business, not the game's:
  // the game goes on.
  void SaveScreenshot() {
    if (!latest) return;
    try {
      const std::vector<std::filesystem::path> files =
          host::SaveScreenshot(*latest, settings.screenshots, settings.aspect, std::time(nullptr));
      for (const auto& file : files) std::cerr << "zwerk-day: screenshot " << file.string() << '\n';
      std::string names;
      for (const auto& file : files)
        names += (names.empty() ? "" : " and ") + file.filename().string();
      if (!files.empty()) ShowNotice("saved " + names);
    } catch (const host::ScreenshotError& e) {
      std::cerr << "zwerk-day: no screenshot: " << ForTerminal(e.what()) << '\n';
      ShowNotice("no screenshot: " + e.cause());
    }
  }

  // In the window's title for a few seconds, or until an empty notice ends it.
  void ShowNotice(const std::string& notice, bool forAFewSeconds = true) {
    title.Notice(notice, forAFewSeconds ? std::optional(Wall() + kTitleNotice) : std::nullopt);
    ShowTitle();
  }

  void ShowTitle() {
    if (const std::optional<std::string> text = title.Update(Wall()))
      SDL_SetWindowTitle(screen.window(), text->c_str());
  }

  // The page's rule for a wait for a key, said in the title.
  void TellKeyWait() {
    title.Waiting(keyWait.waiting());
    ShowTitle();
  }

  void Deliver(host::TimedKey key, std::vector<host::KeyEvent>& out) {
    if (record) record(key);
    handed(key);
    out.push_back(std::move(key.event));
  }

  // Asks the display server for new events and handles them.
  void Pump() {
    lastPump = Wall();
    drewSincePump = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    pads.Repeat(sdl::WallNow(), keys);
    ShowTitle();
    if (sdl::WindowLost()) close.Ask();  // as the close button does
  }

  // Handles the events SDL already holds, without asking the display server.
  void Drain() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
      Handle(event);
    pads.Repeat(sdl::WallNow(), keys);
    ShowTitle();
  }

  void Show(const Frame& frame) {
    if (screen.Show(frame)) {
      drewSincePump = true;
      exposed = false;  // drawn whole after any loss
      ++shown;
      std::memcpy(onScreen.bytes.data(), frame.bytes.data(), Frame::kVisibleBytes);
      onScreen.palette = frame.palette;
    }
  }

  // A picture the window does not show yet.
  bool IsNew(const Frame& frame) const {
    return frame.palette != onScreen.palette ||
           std::memcmp(frame.bytes.data(), onScreen.bytes.data(), Frame::kVisibleBytes) != 0;
  }

  // Shows the latest frame unless this refresh has had its look already; a
  // new picture waits for its moment on the wall clock. Ahead after a rest,
  // the polls of time gone by show nothing.
  void Flush() {
    const std::int64_t refresh = retrace::RefreshIndex(pace.game());
    if (!latest || refresh == lastLook || pace.ahead()) return;
    lastLook = refresh;
    if (IsNew(*latest)) {
      pace.CatchUp();
      Show(*latest);
    } else {
      Redraw();
    }
  }

  // The window's picture is lost: drawn again at the next look, or at once
  // while the game waits.
  void Invalidate() {
    screen.Invalidate();
    exposed = true;
  }

  // A window uncovered or resized while the game waits gets its picture
  // back at once, not at the game's next new one.
  void Redraw() {
    // Until it is drawn: a window in the middle of a resize may have no
    // picture to draw into yet.
    if (!exposed || shown == 0 || !screen.Show(onScreen)) return;
    exposed = false;
    drewSincePump = true;
  }

  // True when the player's keys are for the game; keys played back come
  // from `playback` instead.
  bool PlayerKeyWaiting() {
    playback.DropPlayerKeys(keys);
    return !keys.empty() || close.KeyDue();
  }

  // Sleeps on the display server's connection until a key or the deadline;
  // true when a key came.
  bool WaitOnDisplay(host::Nanos deadline) {
    // Drawing may have read events off the connection that no one has
    // handled yet; waiting on the connection would not see them.
    if (drewSincePump)
      Pump();
    else
      Drain();
    while (!PlayerKeyWaiting()) {
      Redraw();
      if (Wall() >= deadline) return false;
      // A held direction's next repeat wakes the wait too.
      const sdl::WallNanos until = pace.WallAt(deadline);
      display.WaitUntil(std::min(until, pads.nextRepeat().value_or(until)));
      Pump();
    }
    return true;
  }

  void WaitFor(host::Nanos deadline, bool resting);

  bool WaitWithSdl(host::Nanos deadline) {
    Drain();
    while (!PlayerKeyWaiting()) {
      Redraw();
      const host::Nanos left = deadline - Wall();
      if (left <= 0) return false;
      if (left < kMilli) {
        // Too short for SDL's millisecond timeout; a key now waits for the next poll.
        sdl::SleepUntilWall(pace.WallAt(deadline));
        return false;
      }
      const host::Nanos repeat = pads.nextRepeat().value_or(sdl::WallNow() + left) - sdl::WallNow();
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event,
                               static_cast<int>(std::max(kMilli, std::min(left, repeat)) / kMilli)))
        Handle(event);
      Drain();
      lastPump = Wall();
    }
    return true;
  }

  WindowSettings settings;
  VideoSystem video;
  sdl::SdlScreen screen;
  sdl::DisplayWait display;
  sdl::Gamepads pads;
  // The game's time, the wall clock it is kept on, and the moments of the
  // keys it takes.
  host::WallPace pace;
  std::vector<host::KeyEvent> keys;
  host::KeyPlayback playback;
  // Where in `keys` the keypad key just pressed sits, until its text may come.
  std::optional<std::size_t> replaceableKey;
  host::Nanos lastPump = 0;  // on the wall clock
  const Frame* latest = nullptr;
  Frame onScreen;  // the picture the window shows
  bool exposed = false;
  std::int64_t lastLook = std::numeric_limits<std::int64_t>::min();
  bool drewSincePump = false;
  std::int64_t shown = 0;
  // The window was asked to close: its key is on its way to the game, and
  // the next poll after the game took it ends the program.
  host::CloseRequest close;
  std::function<void(const host::TimedKey&)> record;
  std::function<void(const host::TimedKey&)> handed;  // the host's key taps
  sdl::KeyRemap remap;
  bool textRemapped = false;  // the last key-down was remapped: its text is dropped
  bool focused = true, minimised = false;
  bool pausedWhileAway = false;  // Space was pressed for this time away
  sdl::WindowTitle title{kTitle};
  host::KeyWaitWatch keyWait;  // whether the game waits for a key, for the title
};

SdlHost::SdlHost(const WindowSettings& settings) : impl_(std::make_unique<Impl>(settings)) {
  impl_->handed = [this](const host::TimedKey& key) { Handed(key); };
}
SdlHost::~SdlHost() {
  // The program ends when the game's time has come, not before.
  if (!impl_->close.KeyDue() && !impl_->close.handed()) impl_->pace.CatchUp();
  // A window that fails to tell its place keeps the last one kept.
  if (impl_->settings.keepPlace) try {
      impl_->settings.keepPlace(impl_->screen.windowed(), impl_->screen.fullscreen(),
                                impl_->screen.maximised());
    } catch (const std::exception& e) {
      std::cerr << "zwerk-day: the window's place was not kept: " << e.what() << '\n';
    }
}

host::Nanos SdlHost::Now() { return impl_->pace.game(); }

void SdlHost::SleepUntil(host::Nanos deadline) {
  Impl& m = *impl_;
  m.Flush();
  m.keyWait.Slept();
  if (m.title.waiting()) m.TellKeyWait();
  m.pace.Waited(deadline);
}

void SdlHost::WaitForInput(host::Nanos deadline) { impl_->WaitFor(deadline, /*resting=*/false); }

void SdlHost::RestForInput(host::Nanos deadline) { impl_->WaitFor(deadline, /*resting=*/true); }

void SdlHost::Impl::WaitFor(host::Nanos deadline, bool resting) {
  Flush();
  // A key played back wakes the wait at its own moment, as in a replay.
  const std::optional<host::Nanos> played = playback.next();
  if (played && *played <= pace.game()) return;
  const host::Nanos until = played ? std::min(deadline, *played) : deadline;
  keyWait.InputWait(pace.game());
  TellKeyWait();
  // A loop that shows nothing new rests until a key, the next key played
  // back, the title's notice's end, the title saying a key is awaited, or
  // its next look at the clock.
  // Controllers are read only when SDL is asked for events, so with one
  // plugged in it looks at every refresh.
  std::optional<host::Nanos> rest;
  if (resting && latest && SDL_NumJoysticks() == 0 && (pace.ahead() || !IsNew(*latest)))
    rest = std::min({played.value_or(std::numeric_limits<host::Nanos>::max()),
                     title.noticeEnds().value_or(std::numeric_limits<host::Nanos>::max()),
                     keyWait.turnsAt().value_or(std::numeric_limits<host::Nanos>::max()),
                     Wall() + host::WallPace::kRestLook});
  pace.WaitForInput(
      until, rest, [this] { return PlayerKeyWaiting(); },
      [this](host::Nanos t) { return display.available() ? WaitOnDisplay(t) : WaitWithSdl(t); });
}

void SdlHost::TakeKeys(std::vector<host::KeyEvent>& out) {
  Impl& m = *impl_;
  // Ahead after a rest, what came is known already.
  if (!m.pace.ahead()) {
    m.pace.CatchUp();
    if (m.drewSincePump || m.Wall() - m.lastPump > kFreshEvents)
      m.Pump();
    else
      m.Drain();
  }
  m.playback.DropPlayerKeys(m.keys);
  if (const std::optional<host::Nanos> at = m.pace.Look()) {
    for (host::KeyEvent& key : m.keys) m.Deliver(host::TimedKey{*at, std::move(key)}, out);
    m.keys.clear();
    m.replaceableKey.reset();
  }
  m.close.HandKey(out);
  std::vector<host::KeyEvent> played;
  m.playback.TakeDue(m.pace.game(), played);
  for (host::KeyEvent& key : played) m.Deliver(host::TimedKey{m.pace.game(), std::move(key)}, out);
}

void SdlHost::RecordKeys(std::function<void(const host::TimedKey&)> record) {
  impl_->record = std::move(record);
}

void SdlHost::PlayKeys(std::vector<host::TimedKey> keys) {
  impl_->playback = host::KeyPlayback(std::move(keys));
}

void SdlHost::Present(const Frame& frame) {
  Impl& m = *impl_;
  if (!m.pace.ahead() && m.Wall() - m.lastPump > kPumpInterval) m.Pump();
  m.latest = &frame;
  // Busy for a whole refresh without waiting: show what there is.
  if (retrace::RefreshIndex(m.pace.game()) > m.lastLook + 1) m.Flush();
}

void SdlHost::KeyboardPolled() {
  impl_->close.AtPoll();
  impl_->pace.Polled();
}

void SdlHost::RideFrameDrawn() {
  Impl& m = *impl_;
  if (!m.settings.pauseWhenAway || (m.focused && !m.minimised) || m.pausedWhileAway) return;
  // As if the player had pressed Space during this frame's waits: the next
  // frame's poll takes it, and a recording holds it.
  m.keys.push_back(host::KeyEvent{keys::kSpace});
  m.pausedWhileAway = true;
}

bool SdlHost::Closing() const { return impl_->close.handed(); }

void SdlHost::Notice(const std::string& notice) {
  impl_->ShowNotice(notice, /*forAFewSeconds=*/false);
}

bool SdlHost::WaitOutside(host::Nanos span) {
  Impl& m = *impl_;
  // The window answers meanwhile: its picture drawn again when uncovered,
  // the close button heard, keys kept for the game.
  const sdl::WallNanos until = sdl::WallNow() + span;
  for (;;) {
    m.Pump();
    m.Redraw();
    if (m.close.KeyDue() || m.close.handed()) return true;
    const sdl::WallNanos now = sdl::WallNow();
    if (now >= until) return false;
    if (m.display.available())
      m.display.WaitUntil(until);
    else
      SDL_WaitEventTimeout(nullptr,
                           static_cast<int>(std::max<host::Nanos>(kMilli, until - now) / kMilli));
  }
}

void SdlHost::PresentNow(const Frame& frame) { impl_->Show(frame); }

host::Nanos SdlHost::WallNow() {
  impl_->pace.CatchUp();
  return impl_->Wall();
}

std::int64_t SdlHost::framesShown() const { return impl_->shown; }

}  // namespace zwerk
