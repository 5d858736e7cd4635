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

// The help and the version are the answer asked for: not written whole (a
// full disk), they are a failure, said once; a reader that stops reading
// early (a pager quit) is none.
TEST(GameCommandLine, HelpAndVersionThatCannotBeWrittenEndInFailure) {
  if (!fs::exists(Game())) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const RunResult full = RunProgram(Game(), {option}, "/dev/full");
    EXPECT_EQ(full.status, 1) << full.err;
    EXPECT_EQ(full.err, "zwerk-day: the standard output: Disk full; the rest is not written\n");
    // Whether the reader has gone before the help is written or after.
    const RunResult piped =
        RunProgram("/bin/bash",
                   {"-c", "\"$0\" \"$1\" | true; exit ${PIPESTATUS[0]}", Game().string(), option});
    EXPECT_EQ(piped.status, 0) << piped.err;
  }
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
      {"level-1.zwrun", "stray"},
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

// The player's files named by --record and --trace are emptied only when the
// game starts: a command line refused, or a window that cannot open, leaves
// them as they were.
TEST(GameCommandLine, RecordAndTraceFilesAreLeftAloneUntilTheGameStarts) {
  if (!fs::exists(Game())) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";
  const ScopedVariable noDisplay("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr);
  const ScopedVariable x11("SDL_VIDEODRIVER", "x11");
  TempDir dir;
  const std::string keep = dir.path() / "keep.keys", trace = dir.path() / "keep.jsonl";
  const std::string saves = dir.path() / "saves";
  dir.Write("bad.keys", "10 Nope\n");
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"--record", keep, "--save-dir", saves}, 1},  // no display for the window
      {{"--record", keep, "--trace", (dir.path() / "missing" / "t").string()}, 2},
      {{"--trace", trace, "--record", (dir.path() / "missing" / "k").string()}, 2},
      {{"--record", keep, "--trace", trace, "--play", (dir.path() / "bad.keys").string()}, 2},
      {{"--trace", trace, "--data", (dir.path() / "missing").string()}, 2},
      {{"--record", keep, "--scale", "99"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
    dir.Write("keep.keys", "10 Up\n");
    dir.Write("keep.jsonl", "{\"at\":\"frame\"}\n");
    const RunResult run = RunProgram(Game(), c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(dir.Read("keep.keys"), "10 Up\n");
    EXPECT_EQ(dir.Read("keep.jsonl"), "{\"at\":\"frame\"}\n");
  }
}

// Whatever an argument or a script holds, the refusal is one short line of
// plain characters with status 2, never an abort or terminal escapes.
TEST(GameCommandLine, ArgumentsAndScriptsThatAreNoSuchThingAreRefusedOnOneSafeLine) {
  if (!fs::exists(Game())) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";
  const ScopedVariable noDisplay("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr);
  const ScopedVariable x11("SDL_VIDEODRIVER", "x11");
  TempDir dir;
  fs::create_symlink("loop", dir.path() / "loop");
  dir.Write("escape.keys", "10 Up\n20 \x1b[2J\x1b]0;owned\x07\n");
  dir.Write("long.keys", "10 Up\n" + std::string(1 << 20, '5') + "\n");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--data", (dir.path() / "loop" / "x").string()}, "loop"},
      {{"--data", (dir.path() / std::string(5000, 'a')).string()}, "too long"},
      {{"--data", (dir.path() / "x\x1b]0;title\x07").string()}, "no such folder"},
      {{"--scale", "2\x1b[31m"}, "--scale"},
      {{"--aspect", "4:3\r\x1b[2K"}, "--aspect"},
      {{"--scaling", "whole\x1b]0;owned\x07"}, "--scaling"},
      {{"--play", (dir.path() / "escape.keys").string()}, "line 2: unknown key"},
      {{"--play", (dir.path() / "long.keys").string()}, "line 2: a line longer than"},
      {{"--play", "/dev/zero"}, "line 1: a line longer than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const RunResult run = RunProgram(Game(), c.args);
    EXPECT_EQ(run.status, 2) << run.err;
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(run.err.find_first_of("\x1b\x07\r"), std::string::npos) << run.err;
    EXPECT_LT(run.err.size(), 500u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace zwerk::test::replay
