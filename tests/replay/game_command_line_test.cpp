// zwerk-day's own command line, run as a player would run it.
#include <gtest/gtest.h>

#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;

fs::path Game() { return BuildDir() / "zwerk-day"; }

TEST(GameCommandLine, HelpAndVersionAnswerWithoutAWindow) {
  if (!fs::exists(Game())) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";
  const RunResult help = RunProgram(Game(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: zwerk-day"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--save-dir DIR"), std::string::npos) << help.out;
  for (const char* told :
       {"--scaling fill", "~/.config/zwerk-day/settings.ini", "pause_when_away", "[controller]"})
    EXPECT_NE(help.out.find(told), std::string::npos) << told;
  const RunResult version = RunProgram(Game(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("zwerk-day ", 0), 0u) << version.out;
}

// Every refusal comes before the window: with no display to open one on, a
// game that got as far as the window would end with status 1 instead.
TEST(GameCommandLine, ABadCommandLineIsOneLineAndStatusTwoBeforeAnyWindow) {
  if (!fs::exists(Game())) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";
  const ScopedVariable noDisplay("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr);
  const ScopedVariable x11("SDL_VIDEODRIVER", "x11");
  TempDir dir;
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--scale", "0"},
      {"--aspect", "wide"},
      {"--data"},
      {"--data", (dir.path() / "missing").string()},
      {"--trace", (dir.path() / "no" / "such" / "folder" / "t.jsonl").string()},
      {"stray"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front());
    const RunResult run = RunProgram(Game(), args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(run.err.rfind("zwerk-day: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(args.back().empty() ? args.front() : args.back()), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
  }
  // The same without a mistake gets as far as the window, which cannot open here.
  const RunResult good = RunProgram(
      Game(), {"--scale", "2", "--aspect", "4:3", "--window", "--save-dir", dir.path().string()});
  EXPECT_EQ(good.status, 1) << good.err;
}

// Without a display the game's own message is all the player reads: no
// driver's complaint before it.
TEST(GameCommandLine, WithNoDisplayTheGamesOwnMessageIsTheOnlyLine) {
  if (!fs::exists(Game())) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";
  TempDir dir;
  const ScopedVariable noDisplay("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr),
      noRuntime("XDG_RUNTIME_DIR", nullptr), noDriver("SDL_VIDEODRIVER", nullptr),
      config("XDG_CONFIG_HOME", dir.path().c_str());
  const RunResult run = RunProgram(Game(), {"--save-dir", dir.path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "zwerk-day: no display to open the window on\n");
}

}  // namespace
}  // namespace zwerk::test::replay
