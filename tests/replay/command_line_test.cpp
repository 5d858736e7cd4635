// The driver's own promises: its arguments, key scripts, help and exit statuses.
#include <gtest/gtest.h>

#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

TEST(ReplayCommandLine, HelpStatesTheClockRules) {
  const RunResult run = RunProgram(ReplayProgram(), {"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* rule : {"14.268 ms", "70.086 Hz", "64 us", "costs 1 ms", "--final-text"})
    EXPECT_NE(run.out.find(rule), std::string::npos) << "help lacks " << rule << ":\n" << run.out;
}

TEST(ReplayCommandLine, BadArgumentsEndWithStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--until"},
      {"--until", "12x"},
      {"--until", "-5"},
      {"--until", "3000000000001"},  // past what 64-bit nanoseconds hold safely
      {"--shot", "100"},
      {"--shot", "abc:x.png"},
      {"--text", "1.5"},
      {"stray"},
      {"--data", "/no/such/folder"},
      {"--keys", "/no/such/file.keys"},
      {"--keys", "/"},  // a folder is no script
  };
  for (const auto& args : cases) {
    const RunResult run = RunProgram(ReplayProgram(), args);
    EXPECT_EQ(run.status, 2) << args.front();
    EXPECT_NE(run.err.find("usage: zwerk-replay"), std::string::npos) << args.front();
  }
}

// An output that cannot be written is the driver's failure, not a bad argument.
TEST(ReplayCommandLine, AnOutputThatCannotBeWrittenEndsWithStatusOne) {
  TempDir dir;
  WriteFixtureData(dir);
  for (const char* option : {"--trace", "--final-shot"}) {
    const RunResult run = RunProgram(ReplayProgram(), {"--data", dir.path().string(), "--until",
                                                       "100", option, "/no/such/folder/out"});
    EXPECT_EQ(run.status, 1) << option << ": " << run.err;
    EXPECT_NE(run.err.find("/no/such/folder/out"), std::string::npos) << option << run.err;
  }
}

// Every script line that is neither a press nor skipped is refused, naming its line.
TEST(ReplayCommandLine, BadKeyScriptLinesNameTheirLine) {
  const std::vector<std::string> badLines = {
      "100",          "Enter",   "100 Enterr", "100 up",       "-5 Up",
      "1.1234567 Up", "1. Up",   ".5 Up",      "100 Char:256", "100 Scan:x",
      "100 Up Up",    "100 F13", "100 shift",  "x100 Up",      "100 ab",
  };
  TempDir dir;
  for (const std::string& bad : badLines) {
    dir.Write("bad.keys", "# a comment\n\n100 Enter\n   \n" + bad + "\n100 Esc\n");
    const RunResult run =
        RunProgram(ReplayProgram(), {"--data", dir.path().string(), "--keys",
                                     (dir.path() / "bad.keys").string(), "--until", "10"});
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_NE(run.err.find("line 5"), std::string::npos) << bad << ": " << run.err;
  }

  // Delays that each pass but add up past the clock's range.
  std::string tooLong;
  for (int i = 0; i < 3001; ++i) tooLong += "1000000000 Up\n";
  dir.Write("long.keys", tooLong);
  const RunResult run = RunProgram(ReplayProgram(), {"--data", dir.path().string(), "--keys",
                                                     (dir.path() / "long.keys").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("line 3001"), std::string::npos) << run.err;
}

// Every key name, comments, blank lines and a CR LF line end are read; the
// game then runs until the limit stops it with status 3.
TEST(ReplayCommandLine, ReadsEveryKeyNameAndStopsAtTheLimit) {
  Scenario scenario;
  std::string script = "# all the names\r\n\r\n";
  for (const char* key :
       {"Up",   "Down",  "Left", "Right", "Enter", "Esc", "Space", "Backspace", "Tab",
        "Home", "End",   "PgUp", "PgDn",  "Ins",   "Del", "F1",    "F10",       "F11",
        "F12",  "Shift", "Y",    "y",     "#",     "~",   "!"})
    script += "0 " + std::string(key) + "\r\n";
  scenario.dir.Write("names.keys", script);
  const RunResult run = RunProgram(ReplayProgram(), {"--data", scenario.base().string(), "--keys",
                                                     (scenario.dir.path() / "names.keys").string(),
                                                     "--until", "250", "--final-text"});
  EXPECT_EQ(run.status, 3) << run.err;
  ASSERT_EQ(run.texts.count("end"), 1u) << run.out;
  EXPECT_EQ(run.texts.at("end").size(), 25u);
}

// Shift alone ends the corner name's pause of the intro but queues no key, so
// the next name's key check does not skip the story.
TEST(ReplayCommandLine, ShiftEndsATimedWaitAndQueuesNothing) {
  for (const bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "with Shift" : "without");
    Scenario s;
    s.keys.After(500, "Enter");  // first splash
    s.keys.After(500, "Enter");  // second splash: the first corner name follows
    if (shift) s.keys.After(500, "Shift");
    const RunResult run = s.Run(1800, {"--text", "1700"});
    EXPECT_EQ(run.status, 3);
    const auto& screen = Screen(run, 1700);
    EXPECT_EQ(Cells(screen, 23, 1, 5), "Kyrel");
    EXPECT_EQ(Cells(screen, 1, 35, 3), shift ? "Wex" : "   ");
  }
}

// Shots are 320x200 pictures of the moments asked for.
TEST(ReplayCommandLine, ShotsShowTheMomentsAskedFor) {
  Scenario s;
  PassIntro(s.keys);
  const auto splash = s.dir.path() / "splash.png", menu = s.dir.path() / "menu.png";
  const auto last = s.dir.path() / "last.png";
  const RunResult run =
      s.Run(s.keys.last() + 500, {"--shot", "200:" + splash.string(), "--shot",
                                  std::to_string(s.keys.last() + 400) + ":" + menu.string(),
                                  "--final-shot", last.string(), "--shot", "9999:never.png"});
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("before the moment 9999 ms"), std::string::npos) << run.err;
  for (const auto& file : {splash, menu, last}) {
    const std::string png = s.dir.Read(file.filename().string());
    ASSERT_GT(png.size(), 24u) << file;
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x40\0\0\0\xc8", 8)) << "320 x 200";
  }
  EXPECT_NE(s.dir.Read("splash.png"), s.dir.Read("menu.png"));
  EXPECT_EQ(s.dir.Read("menu.png"), s.dir.Read("last.png")) << "the menu stays as it was";
}

}  // namespace
}  // namespace zwerk::test::replay
