#pragma once
// The browser: a canvas, the page's key events and performance.now(), through
// Emscripten. Nothing of the browser shows here, so the game sees only
// host::Host.
//
// The game's time follows host/game_time.h exactly as on the other hosts;
// this host only sleeps until the wall clock has caught up with it, and only
// where that can be seen (host/wall_pace.h), each sleep handing the browser
// back its thread (Asyncify), so the page stays live and a waiting menu
// wakes about once a second. Pacing runs on the game's own 70.086 Hz
// whatever the display's refresh rate.
//
// The pacing, the keys' moments and when a frame is handed to the page are
// the core's that the window shares (host/wall_host.h): at most once per
// refresh and only once its moment has come. The page draws the latest one
// it was handed at the display's next refresh, so a late page never shows
// several frames at once.
//
// The wall clock it reads is the page's, which stops while the page is
// hidden: the game's time then stops too and goes on from there when the
// page is shown. A page hidden in a run presses the game's pause, and so
// does a controller unplugged in it.
//
// Every key the game takes is handed to the page with its moment, which the
// page can save as a key script that replays exactly.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "device/frame.h"
#include "device/host.h"
#include "host/pad_keys.h"
#include "host/wall_host.h"
#include "host/web/browser_keys.h"
#include "host/web/save_mirror.h"

namespace zwerk {

class WebHost : public host::WallHost {
 public:
  using Nanos = host::Nanos;
  // Exit status when the stop moment is reached, as a replay's time limit.
  static constexpr int kStoppedStatus = 3;
  // Where the page puts the game's data files, and the folder of the saved
  // files the page keeps (host/web/saves.js).
  static constexpr const char* kGameDir = "/game";
  static constexpr const char* kKeptDir = "/saved";

  WebHost();

  void SleepUntil(Nanos deadline) override;
  void RunFrameDrawn() override;

  // The game's time starts at `at` (WallPace::StartAt); only before the game.
  void StartAt(Nanos at) {
    pace().StartAt(at);
    lastTaken_ = at;
  }
  // Past the moment of StopAt (the status kStoppedStatus here) the frame of
  // that moment is left on the page.
  // The kept saved files replace the installed ones now; files the game
  // replaces later are copied into the kept folder within a fifth of a
  // second, and the page keeps them (host/web/saves.js). A failure shows in
  // the page; the game plays on.
  void KeepSaves(web::SaveMirror* saves);
  // The program is over: the last frame stays on the page, the saves are
  // written, and the page offers to start again.
  void End(int status);

 private:
  void TakeEvents() override;
  bool WaitOnWall(Nanos until) override;
  bool Draw(const Frame& frame) override;
  void WaitBegins(Nanos until, std::optional<Nanos>& rest) override;
  void Persist(bool now = false);
  void Took(const host::TimedKey& key);
  void KeyWaitChanged(bool waiting) override;

  web::BrowserKeyboard keyboard_;
  host::PadKeys pads_;  // the page's game controllers and on-screen buttons
  // How many controllers went, the page's count of times it was hidden and
  // that of both at the last run frame, and that frame's moment: either
  // between two frames of a run pauses it.
  int padsGone_ = 0;
  int awayAtRunFrame_ = 0;
  Nanos lastRunFrame_ = std::numeric_limits<Nanos>::min() / 2;
  web::SaveMirror* saves_ = nullptr;
  Nanos lastSaveLook_ = 0;   // on the wall clock
  int hidesAtSaveLook_ = 0;  // the page's count of times it was hidden, then
  Nanos lastTaken_ = 0;      // the moment of the last key the game took

  std::array<std::uint32_t, 256> colours_{};
  std::vector<std::uint32_t> pixels_;
};

}  // namespace zwerk
