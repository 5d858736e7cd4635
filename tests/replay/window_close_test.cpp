// Closing the window ends the wait the game is in, not the game's work: a
// save after the wait still happens, and a fatal error keeps its status.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "tests/replay/level_one_plan.h"
#include "tests/replay/real_window.h"
#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;

class WindowClose : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "the window test needs Xvfb on PATH";
    if (!fs::exists(BuildDir() / "zwerk-day")) GTEST_SKIP() << "zwerk-day was not built";
    // The window keeps its settings: the test's own, never the player's.
    ::setenv("XDG_CONFIG_HOME", (s.dir.path() / "config").c_str(), 1);
  }

  // Plays the script in a window on a copy of the installed files until
  // `text` shows in `file` (its trace or its log) and a moment more, then
  // closes it: the termination signal is the same request to close as the
  // window's close button, the game ending with 128 + the signal's number
  // after a normal end. Returns the exit status.
  // With `destroy`, the window is destroyed from outside instead, as a tool
  // that closes windows by force does.
  int PlayThenClose(const fs::path& file, const std::string& text, bool destroy = false) {
    VirtualDisplay display(xvfb, s.dir.path());
    if (!display.running()) {
      ADD_FAILURE() << "no X server could be started: " << display.log();
      return -1;
    }
    fs::copy(s.base(), played);
    Background window(BuildDir() / "zwerk-day",
                      {"--data", played.string(), "--save-dir", played.string(), "--play",
                       s.keysFile.string(), "--trace", trace.string()},
                      played, log);
    EXPECT_TRUE(WaitForText(file, text, window, s.keys.last() * 3 + 20'000))
        << "never saw " << text << " in " << file << ": " << ReadFile(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // well inside the wait
    EXPECT_TRUE(window.Running()) << ReadFile(log);
    if (destroy) {
      const XTools tools;
      if (!tools.missing.empty()) {
        ADD_FAILURE() << "needs " << tools.missing;
        return -1;
      }
      const std::string id = FindGameWindow(tools, window);
      EXPECT_FALSE(id.empty());
      RunProgram(tools.path.at("xdotool"), {"windowclose", id});
      for (int i = 0; i < 300 && window.Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_FALSE(window.Running()) << "still running after its window was destroyed";
    }
    return window.Stop();
  }

  fs::path xvfb;
  Scenario s;
  fs::path played = s.dir.path() / "window";
  fs::path trace = s.dir.path() / "window.jsonl";
  fs::path log = s.dir.path() / "window.log";
};

TEST_F(WindowClose, AtTheSkatingMonksMessageTheUnlockIsStillSaved) {
  PlayLevelOneForTheMonk(s);
  const RunResult replay = s.Run(s.keys.last() + 20'000, {"--final-text"});
  ASSERT_NE(Joined(Screen(replay, "end")).find("UNLOCKED THE SKATING MONK!"), std::string::npos)
      << replay.out;
  ASSERT_EQ(s.ReadGameFile("state._dt"), SavedLine({0, 0})) << "not saved before the key";

  // The window's last record is the replay's with the window's own fields added.
  const std::string lastLine = ReadFile(s.traceFile).substr(0, ReadFile(s.traceFile).rfind('}'));
  const std::string lastRecord = lastLine.substr(lastLine.rfind('\n') + 1);
  EXPECT_EQ(PlayThenClose(trace, lastRecord), 128 + SIGTERM);
  EXPECT_EQ(ReadFile(played / "state._dt"), SavedLine({1, 0})) << "the Monk is kept";
  EXPECT_EQ(ReadFile(played / "hs._dt"), SavedLine({3585, 0, 0, 0, 0}));
}

TEST_F(WindowClose, AWindowDestroyedFromOutsideEndsTheGameAsACloseDoes) {
  PlayLevelOneForTheMonk(s);
  const RunResult replay = s.Run(s.keys.last() + 20'000);
  const std::string lastLine = ReadFile(s.traceFile).substr(0, ReadFile(s.traceFile).rfind('}'));
  const std::string lastRecord = lastLine.substr(lastLine.rfind('\n') + 1);
  EXPECT_EQ(PlayThenClose(trace, lastRecord, /*destroy=*/true), 0) << ReadFile(log);
  EXPECT_EQ(ReadFile(log).find("BadWindow"), std::string::npos) << ReadFile(log);
  EXPECT_EQ(ReadFile(played / "state._dt"), SavedLine({1, 0})) << "the Monk is kept";
  EXPECT_EQ(ReadFile(played / "hs._dt"), SavedLine({3585, 0, 0, 0, 0}));
}

TEST_F(WindowClose, AtAFatalErrorsPromptTheProgramStillEndsInFailure) {
  fs::remove(s.base() / "mm._dt");
  PassIntro(s.keys);  // to the main menu, whose picture is gone
  const RunResult replay = s.Run(s.keys.last() + 5'000);
  ASSERT_EQ(replay.status, 3) << "the replay waits at the prompt: " << replay.err;
  ASSERT_NE(replay.err.find("File not found"), std::string::npos) << replay.err;
  EXPECT_EQ(PlayThenClose(log, "File not found"), 255);
}

}  // namespace
}  // namespace zwerk::test::replay
