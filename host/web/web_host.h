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
// The frame is handed to the page when the game stops to wait, at most once
// per refresh and only once its moment has come, as in the window; the page
// draws the latest one it was handed at the display's next refresh, so a
// late page never shows several frames at once.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "device/frame.h"
#include "host/host.h"
#include "host/key_playback.h"
#include "host/wall_pace.h"
#include "host/web/browser_keys.h"
#include "host/web/save_mirror.h"

namespace zwerk {

class WebHost : public host::Host {
 public:
  using Nanos = host::Nanos;
  // Exit status when the stop moment is reached, as a replay's time limit.
  static constexpr int kStoppedStatus = 3;
  // Where the page puts the game's data files, and the folder it keeps in
  // IndexedDB for the saved files.
  static constexpr const char* kGameDir = "/game";
  static constexpr const char* kKeptDir = "/saved";

  WebHost();

  Nanos Now() override { return pace_.game(); }
  void SleepUntil(Nanos deadline) override;
  void WaitForInput(Nanos deadline) override;
  void RestForInput(Nanos deadline) override;
  void TakeKeys(std::vector<host::KeyEvent>& out) override;
  void Present(const Frame& frame) override;
  void KeyboardPolled() override;

  // Plays `keys` (in time order) at their moments of the game's time; the
  // player's keys are ignored until they are over, but Esc twice.
  void PlayKeys(std::vector<host::TimedKey> keys);
  // Past this moment of the game's time the program stops with
  // kStoppedStatus, the frame of that moment left on the page.
  void StopAt(Nanos until) { stopAt_ = until; }
  // The kept saved files replace the installed ones now; files the game
  // replaces later are copied into the kept folder and written to IndexedDB
  // within a fifth of a second. A failure shows in the page; the game plays on.
  void KeepSaves(web::SaveMirror* saves);
  // The program is over: the last frame stays on the page, the saves are
  // written, and the page offers to start again.
  void End(int status);

 private:
  void WaitFor(Nanos deadline, bool resting);
  bool WaitOnPage(Nanos until);
  bool IsNew(const Frame& frame) const;
  void Flush();
  void Show(const Frame& frame);
  void CheckStop(Nanos to);
  void Persist(bool now = false);
  void TakeEvents();
  bool PlayerKeyWaiting();

  host::WallPace pace_;  // the game's time on performance.now(), in nanoseconds
  Nanos stopAt_ = std::numeric_limits<Nanos>::max();
  std::vector<host::KeyEvent> keys_;
  web::BrowserKeyboard keyboard_;
  host::KeyPlayback playback_;
  web::SaveMirror* saves_ = nullptr;
  Nanos lastSaveLook_ = 0;  // on the wall clock

  const Frame* latest_ = nullptr;
  std::int64_t lastLook_ = std::numeric_limits<std::int64_t>::min();
  // What the canvas shows, to send only what changed.
  Frame shown_;
  bool whole_ = true;
  std::array<std::uint32_t, 256> colours_{};
  std::vector<std::uint32_t> pixels_;
};

}  // namespace zwerk
