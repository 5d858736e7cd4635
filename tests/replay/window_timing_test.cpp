// The real window keeps the game's time: a key script played in it gives the
// same play as zwerk-replay, and every frame lasts its speed's refreshes on
// the game's clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "tests/replay/real_window.h"
#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;

constexpr double kRefreshUs = 1e6 / 70.086;

struct Pace {
  int gameSpeed, refreshesPerFrame;
};

void PrintTo(const Pace& p, std::ostream* os) { *os << "speed " << p.gameSpeed; }

class WindowTiming : public ::testing::TestWithParam<Pace> {};

TEST_P(WindowTiming, AKeyScriptPlaysInTheWindowAsInTheReplay) {
  const Pace p = GetParam();
  const fs::path xvfb = FindOnPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "the window test needs Xvfb on PATH";
  const fs::path game = BuildDir() / "zwerk-day";
  if (!fs::exists(game)) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";

  // Level 1 with a kickflip, a bail at the trash can, getting up, and Esc.
  Scenario s;
  // The window keeps its settings: the test's own, never the player's.
  const ScopedVariable config("XDG_CONFIG_HOME", (s.dir.path() / "config").c_str());
  PassIntro(s.keys);
  s.keys.After(500, "Enter");  // the main menu: a new game
  s.keys.After(500, "Enter");  // the select screen's first skater
  for (int i = 1; i < p.gameSpeed; ++i) s.keys.After(300, "Left");
  s.keys.After(300, "Enter");
  s.PressInFrame(1, 1, 11, "Up");
  s.PressInFrame(1, 1, 15, "Down");
  // The bail's frame ends only when Space is pressed: ride into it, then get up.
  const RunResult bailed = s.Run(s.keys.last() + 20'000, {"--final-text"});
  ASSERT_NE(Joined(Screen(bailed, "end")).find("BAILED!"), std::string::npos) << bailed.out;
  s.keys.At(bailed.trace.back().t + 300, "Space");
  s.PressInFrame(1, 1, 61, "Esc");
  const RunResult replay = s.Run(s.keys.last() + 1000);
  ASSERT_FALSE(replay.trace.empty()) << replay.err;
  ASSERT_EQ(replay.trace.back().at, "esc");

  // A screen where the 4:3 picture needs the sharp scaling.
  VirtualDisplay display(xvfb, s.dir.path(), "1280x1024x24");
  if (!display.running()) GTEST_SKIP() << "no X server could be started: " << display.log();
  const fs::path played = s.dir.path() / "window";
  fs::copy(s.base(), played);
  const fs::path trace = s.dir.path() / "window.jsonl";
  Background window(game,
                    {"--data", played.string(), "--save-dir", played.string(), "--play",
                     s.keysFile.string(), "--trace", trace.string()},
                    played, s.dir.path() / "window.log");
  // Real time: the script's length and a generous margin for a loaded machine.
  const auto limit =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(s.keys.last() * 3 + 20'000);
  while (window.Running() && std::chrono::steady_clock::now() < limit &&
         ReadFile(trace).find("\"at\":\"esc\"") == std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(window.Running()) << ReadFile(s.dir.path() / "window.log");
  window.Stop();
  display.Stop();

  const std::vector<TraceRecord> seen = ReadTrace(trace);
  ASSERT_EQ(seen.size(), replay.trace.size()) << "records in the window and in the replay";
  for (std::size_t i = 0; i < seen.size(); ++i) ExpectSameRecord(seen[i], replay.trace[i], i);
  for (const char* file : {"state._dt", "hs._dt"})
    EXPECT_EQ(ReadFile(played / file), s.ReadGameFile(file)) << file;

  // How close the wall clock keeps to the game's (each frame's end within
  // half a refresh, no frame left unshown) depends on the machine's load, so
  // it is measured by bench/window_timing.py, not asserted here.

  // Every frame lasted its refreshes on the game's clock.
  int measured = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    const TraceRecord& before = seen[i - 1];
    const TraceRecord& after = seen[i];
    if (before.at != "frame" || after.at != "frame" || before["bail"] || after["bail"]) continue;
    ++measured;
    const double ms = static_cast<double>(after.t - before.t);  // whole ms, rounded down
    EXPECT_LE(std::abs(ms - p.refreshesPerFrame * kRefreshUs / 1000), 1.0) << "record " << i;
  }
  EXPECT_GT(measured, 50);
}

INSTANTIATE_TEST_SUITE_P(RealWindow, WindowTiming,
                         ::testing::Values(Pace{1, 4}, Pace{2, 3}, Pace{3, 1}),
                         [](const auto& p) { return "Speed" + std::to_string(p.param.gameSpeed); });

}  // namespace
}  // namespace zwerk::test::replay
