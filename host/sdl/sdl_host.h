#pragma once
// The real machine: a window, the keyboard and the monotonic clock, through
// SDL2. Nothing of SDL shows here, so the game sees only host::Host.
//
// The game's time follows host/game_time.h exactly as on the headless host;
// this host only sleeps until the wall clock has caught up with it, and only
// where that can be seen (host/wall_pace.h). So a frame lasts the same
// refreshes here as in a replay, however fast the machine, and a late
// wake-up costs the game nothing. A menu waiting for a key sleeps on the
// display server's connection until a key comes.
//
// Closing the window ends a key wait or a timed wait as a key would, and the
// program at the next keyboard poll after that: so a save that follows such
// a wait still happens, and a fatal-error prompt still ends in its status.
//
// The pacing, the keys' moments and when a frame is shown are the core's
// that the page shares (host/wall_host.h); this host gives its wait on the
// display, its events and its window.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "device/host.h"
#include "host/scaling.h"
#include "host/wall_host.h"
#include "settings/settings.h"

namespace zwerk {

namespace sdl {
class WatchControl;
}

// How the window starts.
struct WindowSettings {
  settings::Aspect aspect = settings::Aspect::kFourThree;
  bool fullscreen = false;
  int scale = 0;  // the window's width in frame widths; 0: the largest that fits
  settings::Scaling scaling = settings::Scaling::kFill;
  std::optional<host::Rect> saved;  // where the window was at the last start's end
  bool maximised = false;           // and maximised there: `saved` is its place before
  // In a run, the window losing the focus or minimised presses Space, the
  // game's pause, once each time the player looks away.
  bool pauseWhenAway = true;
  std::vector<settings::Binding> keys, buttons;  // the player's other keys and buttons
  // Called once every warning about the settings is told, before the window
  // opens (SDL's video system has started by then).
  std::function<void()> warningsTold;
  // Told where the window is (as a window, not maximised) and whether it is
  // fullscreen and maximised when it closes.
  std::function<void(const host::Rect&, bool fullscreen, bool maximised)> keepPlace;
  std::filesystem::path screenshots;  // where PrintScreen saves the frame
  std::filesystem::path icon;         // 64x64 RGBA bytes; none shown if missing
  // A kept run watched: the viewer's keys go to it, never to the game, and
  // the game's time is kept on its clock (host/sdl/watch_control.h).
  sdl::WatchControl* watch = nullptr;
};

class SdlHost : public host::WallHost {
 public:
  // Opens the window; throws std::runtime_error when SDL cannot.
  explicit SdlHost(const WindowSettings& settings = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void Present(const Frame& frame) override;
  void RunFrameDrawn() override;
  void Notice(const std::string& notice) override;
  bool WaitOutside(host::Nanos span) override;

  // The game's time starts at `at` (a kept run's start) instead of 0; only
  // before the game.
  void StartAt(host::Nanos at) { pace().StartAt(at); }

  // Draws what changed in the window at once, bypassing the once-per-refresh rule.
  void PresentNow(const Frame& frame);

  // For traces and measurements: the wall clock since the host started,
  // once it has come up to the game's time, and how many times a changed
  // frame was sent to the window.
  host::Nanos WallNow();
  std::int64_t framesShown() const;

 private:
  void TakeEvents() override;
  bool WaitOnWall(host::Nanos until) override;
  bool Draw(const Frame& frame) override;
  void Unchanged() override;
  void WaitBegins(host::Nanos until, std::optional<host::Nanos>& rest) override;
  void KeyWaitChanged(bool waiting) override;
  void KeysHanded() override;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zwerk
