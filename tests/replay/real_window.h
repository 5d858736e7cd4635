#pragma once
// Tests of the real window: a virtual X server, the game's window on it, keys
// sent to it, and its picture compared with the headless host's frame.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "host/scaling.h"
#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {

// The X tools the window tests need, found on PATH; `missing` names the first
// one that is not there.
struct XTools {
  XTools();
  std::map<std::string, std::filesystem::path> path;
  std::string missing;
};

// Xvfb on a free display; DISPLAY points at it while it runs. At 1600x1200
// the game's first window is the 4:3 picture in whole 5x6 pixels.
class VirtualDisplay {
 public:
  VirtualDisplay(const std::filesystem::path& xvfb, const std::filesystem::path& workDir,
                 const std::string& screen = "1600x1200x24");
  bool running() const { return server_ != nullptr; }
  // Stops the server (SIGSTOP), as a display that does not answer, and lets it go on.
  void Pause() { server_->Signal(SIGSTOP); }
  void Resume() { server_->Signal(SIGCONT); }
  std::string log() const;
  void Stop();

 private:
  std::unique_ptr<Background> server_;
  std::filesystem::path log_;
};

// The window's title while the game waits for a key.
inline const char* const kKeyWaitTitle =
    "Zwerk Day - waits for a key: Enter chooses, Space rides on\n";

// The id of the game's window, waited for while `game` runs, and focused;
// empty when none came.
std::string FindGameWindow(const XTools& tools, Background& game);

// Presses the keys of a docs/scripts script in the focused window on the real
// clock, and the same keys into `mirror` for a replay on the virtual one.
void PlayScriptInWindow(const XTools& tools, const std::filesystem::path& script,
                        KeyScript& mirror);

// How many of the 320x200 pixels differ between a screenshot of the window
// (a whole-factor enlargement) and a headless frame. Fails the test when
// either picture has the wrong size.
int DifferingPixels(const XTools& tools, const std::filesystem::path& windowShot,
                    const std::filesystem::path& headlessShot,
                    const std::filesystem::path& workDir);

// How many of the 320x200 pixels differ between the picture at `picture`
// in a screenshot (any size, sharp-scaled) and a headless frame, each frame
// pixel sampled at the middle of its place, away from the blended seams.
int DifferingPixelsAt(const XTools& tools, const std::filesystem::path& shot,
                      const host::Rect& picture, const std::filesystem::path& headlessShot,
                      const std::filesystem::path& workDir);

// Plays `script` in the window, then expects its picture to be, pixel for
// pixel, the frame the headless host shows after the same keys in `s`.
void ExpectWindowShowsTheHeadlessFrame(const XTools& tools, const std::string& window, Scenario& s,
                                       const std::filesystem::path& script);

// Expects the window's trace record to be the replay's, but for the fields
// only the window writes (its wall clock and frames shown).
void ExpectSameRecord(const TraceRecord& window, const TraceRecord& replay, std::size_t i);

// A replay of a recording against the play it recorded: every trace record,
// and both saved files, which lie in `dir`'s by-hand/ and replayed/.
// `context` is told with a failure (the recording, say).
void ExpectTheSamePlay(const std::vector<TraceRecord>& byHand,
                       const std::vector<TraceRecord>& replayed, const TempDir& dir,
                       const std::string& context);

// The start of most window tests: the X tools, the built game, a scenario and
// a display of its own; the test is skipped when one of them is missing.
class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override {
    if (display) display->Stop();
  }

  XTools tools;
  std::filesystem::path game;
  Scenario s;
  std::unique_ptr<VirtualDisplay> display;
};

// Closes the window as its close button does: WM_DELETE_WINDOW, not a kill.
void CloseWindow(const XTools& tools, const std::string& window);

}  // namespace zwerk::test::replay
