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
#include "host/screenshot.h"
#include "host/sdl/display_wait.h"
#include "host/sdl/gamepad.h"
#include "host/sdl/key_map.h"
#include "host/sdl/key_remap.h"
#include "host/sdl/sdl_screen.h"
#include "host/sdl/title_bar.h"
#include "host/sdl/video_start.h"
#include "host/sdl/wall_clock.h"
#include "host/sdl/watch_control.h"
#include "host/sdl/window_keys.h"
#include "host/sdl/window_loss.h"
#include "host/sdl/window_title.h"
#include "host/window_icon.h"
#include "os/terminal_text.h"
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
  Impl(SdlHost& host, const WindowSettings& asked)
      : self(host),
        settings(asked),
        remap(Remapped(asked)),
        screen(kTitle, asked.aspect, asked.scale, asked.fullscreen, asked.scaling, asked.saved,
               asked.maximised),
        display(screen.window()),
        titleBar(screen.window()) {
    SDL_StartTextInput();
    if (!asked.icon.empty()) SetIcon(asked.icon);
    if (asked.watch) ShowWatch();
  }

  // The player's keys as SDL knows the keyboard, before the window opens:
  // their warnings are the settings file's too, told with the rest.
  static sdl::KeyRemap Remapped(const WindowSettings& asked) {
    std::vector<std::string> warnings;
    sdl::KeyRemap remap(asked.keys, asked.buttons, warnings);
    settings::TellWarnings(std::cerr, "zwerk-day: settings: ", warnings);
    if (asked.warningsTold) asked.warningsTold();
    return remap;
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
  host::Nanos Wall() const { return self.Wall(); }
  // The machine's clock when the game's time `t` comes on the wall.
  sdl::WallNanos MachineAt(host::Nanos t) const {
    const sdl::WallNanos at = self.pace().WallAt(t);
    return settings.watch ? settings.watch->WallAt(at) : at;
  }

  void Handle(const SDL_Event& event) {
    if (settings.watch) switch (settings.watch->Take(event)) {
        case sdl::WatchControl::Heard::kTaken:
          ShowWatch();
          return;
        case sdl::WatchControl::Heard::kLeave:
          close.Ask();
          return;
        case sdl::WatchControl::Heard::kNotMine:
          ShowWatch();
          break;
      }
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
        titleBar.After(event.window.event);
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
    if (!self.latest()) return;
    try {
      const std::vector<std::filesystem::path> files = host::SaveScreenshot(
          *self.latest(), settings.screenshots, settings.aspect, std::time(nullptr));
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

  // What the watch does now, in the title for as long as it does it.
  void ShowWatch() {
    std::string line = settings.watch->Line();
    if (line != watchLine) ShowNotice(watchLine = std::move(line), /*forAFewSeconds=*/false);
  }

  void ShowTitle() {
    if (const std::optional<std::string> text = title.Update(Wall()))
      SDL_SetWindowTitle(screen.window(), text->c_str());
  }

  // The rule for a wait for a key (host/key_wait.h), said in the title.
  void TellKeyWait(bool waiting) {
    title.Waiting(waiting);
    if (settings.watch) ShowWatch();
    ShowTitle();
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

  bool Draw(const Frame& frame) {
    if (!screen.Show(frame)) return false;
    drewSincePump = true;
    exposed = false;  // drawn whole after any loss
    ++shown;
    return true;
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
    if (!exposed || shown == 0 || !screen.Show(self.shown())) return;
    exposed = false;
    drewSincePump = true;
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
    while (!self.PlayerKeyWaiting()) {
      Redraw();
      if (Wall() >= deadline) return false;
      // A held direction's next repeat wakes the wait too.
      const sdl::WallNanos until = MachineAt(deadline);
      display.WaitUntil(std::min(until, pads.nextRepeat().value_or(until)));
      Pump();
    }
    return true;
  }

  bool WaitWithSdl(host::Nanos deadline) {
    Drain();
    while (!self.PlayerKeyWaiting()) {
      Redraw();
      const host::Nanos left = MachineAt(deadline) - sdl::WallNow();
      if (left <= 0) return false;
      if (left < kMilli) {
        // Too short for SDL's millisecond timeout; a key now waits for the next poll.
        sdl::SleepUntilWall(MachineAt(deadline));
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

  SdlHost& self;
  WindowSettings settings;
  VideoSystem video;
  sdl::KeyRemap remap;
  sdl::SdlScreen screen;
  sdl::DisplayWait display;
  sdl::TitleBar titleBar;
  sdl::Gamepads pads;
  // The player's keys not yet handed to the game.
  std::vector<host::KeyEvent>& keys = self.keys();
  // Where in `keys` the keypad key just pressed sits, until its text may come.
  std::optional<std::size_t> replaceableKey;
  host::Nanos lastPump = 0;  // on the wall clock
  bool exposed = false;
  bool drewSincePump = false;
  std::int64_t shown = 0;
  host::CloseRequest& close = self.close();
  bool textRemapped = false;  // the last key-down was remapped: its text is dropped
  bool focused = true, minimised = false;
  bool pausedWhileAway = false;  // Space was pressed for this time away
  sdl::WindowTitle title{kTitle};
  std::string watchLine;  // the watch's line in the title
};

namespace {

// A watch keeps the game's time on the viewer's clock, which stands while
// paused: a sleep then answers the window until the viewer goes on.
host::WallPace::WallClock ClockOf(const WindowSettings& settings) {
  if (!settings.watch) return sdl::WallNow;
  return [watch = settings.watch] { return watch->Now(); };
}

}  // namespace

SdlHost::SdlHost(const WindowSettings& settings)
    : WallHost(ClockOf(settings),
               [this](host::Nanos moment) {
                 Impl& m = *impl_;
                 if (!m.settings.watch) return sdl::SleepUntilWall(moment);
                 m.settings.watch->SleepUntil(moment, [&m] {
                   m.Pump();
                   m.Redraw();
                   return m.close.KeyDue();
                 });
               }),
      impl_(std::make_unique<Impl>(*this, settings)) {
  // The game's time begins once the window is open.
  pace().Start();
}
SdlHost::~SdlHost() {
  // The program ends when the game's time has come, not before.
  if (!close().KeyDue() && !close().handed()) pace().CatchUp();
  // A window that fails to tell its place keeps the last one kept.
  if (impl_->settings.keepPlace) try {
      impl_->settings.keepPlace(impl_->screen.windowed(), impl_->screen.fullscreen(),
                                impl_->screen.maximised());
    } catch (const std::exception& e) {
      std::cerr << "zwerk-day: the window's place was not kept: " << e.what() << '\n';
    }
}

void SdlHost::WaitBegins(host::Nanos /*until*/, std::optional<host::Nanos>& rest) {
  // A resting loop wakes for the title's notice's end too. Controllers are
  // read only when SDL is asked for events, so with one plugged in it looks
  // at every refresh.
  if (!rest) return;
  if (SDL_NumJoysticks() != 0)
    rest.reset();
  else
    rest = std::min(*rest,
                    impl_->title.noticeEnds().value_or(std::numeric_limits<host::Nanos>::max()));
}

bool SdlHost::WaitOnWall(host::Nanos until) {
  return impl_->display.available() ? impl_->WaitOnDisplay(until) : impl_->WaitWithSdl(until);
}

void SdlHost::TakeEvents() {
  Impl& m = *impl_;
  if (m.drewSincePump || m.Wall() - m.lastPump > kFreshEvents)
    m.Pump();
  else
    m.Drain();
}

void SdlHost::KeysHanded() { impl_->replaceableKey.reset(); }

void SdlHost::KeyWaitChanged(bool waiting) { impl_->TellKeyWait(waiting); }

bool SdlHost::Draw(const Frame& frame) { return impl_->Draw(frame); }

void SdlHost::Unchanged() { impl_->Redraw(); }

void SdlHost::Present(const Frame& frame) {
  Impl& m = *impl_;
  if (!pace().ahead() && m.Wall() - m.lastPump > kPumpInterval) m.Pump();
  WallHost::Present(frame);
}

void SdlHost::RunFrameDrawn() {
  Impl& m = *impl_;
  if (!m.settings.pauseWhenAway || (m.focused && !m.minimised) || m.pausedWhileAway) return;
  // As if the player had pressed Space during this frame's waits: the next
  // frame's poll takes it, and a recording holds it.
  m.keys.push_back(host::KeyEvent{keys::kSpace});
  m.pausedWhileAway = true;
}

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

void SdlHost::PresentNow(const Frame& frame) { Show(frame); }

host::Nanos SdlHost::WallNow() {
  pace().CatchUp();
  return Wall();
}

std::int64_t SdlHost::framesShown() const { return impl_->shown; }

}  // namespace zwerk
