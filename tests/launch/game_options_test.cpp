// The command line of zwerk-day: every option, its values and its refusals.
#include "launch/game_options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "launch/game_folders.h"
#include "tests/launch/system_help_expected.h"

namespace zwerk::launch {
namespace {

using Args = std::vector<std::string>;

TEST(GameOptions, EachOptionLandsInItsField) {
  struct Case {
    Args args;
    // Changes a default-made GameOptions, so a case states only what its arguments alter. Every
    // other field compared below must still have its default.
    std::function<void(GameOptions&)> expect;  // the expected options, from the defaults
  };
  // A value may follow as the next argument or after =. Just the first = divides, so --trace=a=b
  // gives a=b. When an option is repeated, or --window and --fullscreen are both given, the last
  // one counts. A bare run file fills the same field as --watch.
  const Case cases[] = {
      {{}, [](GameOptions&) {}},
      {{"--help"}, [](GameOptions& o) { o.help = true; }},
      {{"--version"}, [](GameOptions& o) { o.version = true; }},
      {{"--data", "/usr/share/zwerk-day"},
       [](GameOptions& o) { o.dataDir = "/usr/share/zwerk-day"; }},
      {{"--data=art"}, [](GameOptions& o) { o.dataDir = "art"; }},
      {{"--save-dir", "saves"}, [](GameOptions& o) { o.saveDir = "saves"; }},
      {{"--trace", "run.jsonl"}, [](GameOptions& o) { o.traceFile = "run.jsonl"; }},
      {{"--trace=a=b"}, [](GameOptions& o) { o.traceFile = "a=b"; }},
      {{"--fullscreen"}, [](GameOptions& o) { o.window.fullscreen = true; }},
      {{"--window"}, [](GameOptions& o) { o.window.fullscreen = false; }},
      {{"--fullscreen", "--window"}, [](GameOptions& o) { o.window.fullscreen = false; }},
      {{"--window", "--fullscreen"}, [](GameOptions& o) { o.window.fullscreen = true; }},
      {{"--scale", "1"}, [](GameOptions& o) { o.window.scale = 1; }},
      {{"--scale=16"}, [](GameOptions& o) { o.window.scale = 16; }},
      {{"--scale", "3", "--scale", "5"}, [](GameOptions& o) { o.window.scale = 5; }},
      {{"--aspect", "4:3"}, [](GameOptions& o) { o.window.aspect = settings::Aspect::kFourThree; }},
      {{"--aspect=square"}, [](GameOptions& o) { o.window.aspect = settings::Aspect::kSquare; }},
      {{"--scaling", "whole"},
       [](GameOptions& o) { o.window.scaling = settings::Scaling::kWholeFactors; }},
      {{"--scaling=whole", "--scaling=fill"},
       [](GameOptions& o) { o.window.scaling = settings::Scaling::kFill; }},
      {{"--watch", "runs/level-1.zwrun"},
       [](GameOptions& o) { o.watchFile = "runs/level-1.zwrun"; }},
      // As the desktop opens a run file: its name alone, among options.
      {{"--fullscreen", "level-2.zwrun"},
       [](GameOptions& o) {
         o.window.fullscreen = true;
         o.watchFile = "level-2.zwrun";
       }},
      {{"a.zwrun", "--watch=b.zwrun"}, [](GameOptions& o) { o.watchFile = "b.zwrun"; }},
      // A value that looks like an option is still the value.
      {{"--data", "--window"}, [](GameOptions& o) { o.dataDir = "--window"; }},
      {{"--data", "a", "--save-dir", "b", "--trace", "t", "--fullscreen", "--scale", "2",
        "--aspect", "square"},
       [](GameOptions& o) {
         o.dataDir = "a";
         o.saveDir = "b";
         o.traceFile = "t";
         // Listed in the order of the fields: full screen, scale, aspect and scaling. The last
         // stays nullopt because no --scaling is given, which keeps "not asked for" apart from a
         // chosen value.
         o.window = {true, 2, settings::Aspect::kSquare, std::nullopt};
       }},
  };
  for (const Case& c : cases) {
    std::string line;
    // The arguments are joined only to label a failure; the parser gets them as separate strings.
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    GameOptions expected;
    c.expect(expected);
    // The list holds no program name: an empty one is valid and gives the defaults.
    const GameOptions got = ParseGameOptions(c.args);
    EXPECT_EQ(got.dataDir, expected.dataDir);
    EXPECT_EQ(got.saveDir, expected.saveDir);
    EXPECT_EQ(got.traceFile, expected.traceFile);
    EXPECT_EQ(got.watchFile, expected.watchFile);
    EXPECT_EQ(got.window, expected.window);
    EXPECT_EQ(got.help, expected.help);
    EXPECT_EQ(got.version, expected.version);
  }
}

TEST(GameOptions, BadCommandLinesAreRefusedNamingWhatIsWrong) {
  struct Case {
    Args args;
    // Only a part of the message, so the wording around it may change without touching the table.
    const char* named;  // what the one-line message must mention
  };
  // 0 and 17 lie just outside the range of the scale, and twenty nines are too many for 64 bits
  // yet get the same range message. Control bytes, and bytes such as \x9b and \xff, are shown as
  // ?, so "2\x1b[31m" is quoted as "2?[31m". A very long value is cut with dots. One literal is
  // split after \x9b because the digits 31 would otherwise be read as part of the escape.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-h"}, "unknown option -h"},
      {{"--"}, "unknown option --"},
      {{"a.zwrun", "game.dat"}, "unexpected argument game.dat"},
      {{"--watch", "a.zwrun", "b.zwrun"}, "unexpected argument b.zwrun"},
      {{"--watch="}, "--watch needs a run file"},
      {{"--watch", "a.zwrun", "--play", "keys.txt"}, "--watch plays no --play script"},
      {{"a.zwrun", "--record", "keys.txt"}, "--watch records no keys"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--fullscreen=1"}, "--fullscreen takes no value"},
      {{"--data"}, "--data needs a value"},
      {{"--data="}, "--data needs a folder"},
      {{"--save-dir", ""}, "--save-dir needs a folder"},
      {{"--trace"}, "--trace needs a value"},
      {{"--trace="}, "--trace needs a file name"},
      {{"--scale"}, "--scale needs a value"},
      {{"--scale", "0"}, "\"0\""},
      {{"--scale", "17"}, "\"17\""},
      {{"--scale", "-2"}, "\"-2\""},
      {{"--scale", "+2"}, "\"+2\""},
      {{"--scale", "2x"}, "\"2x\""},
      {{"--scale", ""}, "\"\""},
      {{"--scale", "99999999999999999999"}, "from 1 to 16"},
      {{"--aspect", "16:10"}, "--aspect wants 4:3 or square, not \"16:10\""},
      {{"--scaling", "smooth"}, "--scaling wants fill or whole, not \"smooth\""},
      {{"--aspect", "SQUARE"}, "\"SQUARE\""},
      {{"--window", "--Scale", "2"}, "unknown option --Scale"},
      {{"--bad\nline"}, "unknown option --bad?line"},
      {{"--scale", "2\x1b[31m"}, "not \"2?[31m\""},
      {{"--aspect", "4:3\nsquare"}, "not \"4:3?square\""},
      {{"--aspect=\x1b]0;title\x07"}, "not \"?]0;title?\""},
      {{"--scaling", "fill\x1b[2J"}, "--scaling wants fill or whole, not \"fill?[2J\""},
      {{"--scaling=\x9b"
        "31m\xff"},
       "not \"?31m?\""},
      {{"--scale", std::string(5000, '9')}, "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    try {
      ParseGameOptions(c.args);
      // A line that is accepted throws nothing, so the failure has to be recorded here.
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.named), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << "one line: " << message;
    }
  }
}

TEST(GameOptions, HelpNamesEveryOptionTheFoldersInOrderAndTheKeys) {
  const std::string help = GameHelpText();
  // The two blanks put in front of each option tie the match to its entry in the list, so a
  // mention in the middle of a sentence is not enough.
  for (const char* option :
       {"--data DIR", "--save-dir DIR", "--fullscreen", "--window", "--scale N", "--aspect 4:3",
        "--aspect square", "--trace FILE", "--watch FILE", "--help", "--version"})
    EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
  // The art folder's places, in the order they are tried, then the saves.
  std::size_t at = help.find("art folder is the first of");
  // All later searches start from this position, so without the heading they could tell nothing.
  ASSERT_NE(at, std::string::npos);
  std::vector<std::string> places = ArtFolderPlaces();
  // Added as the last place, so the same loop also proves that the saves are described after the
  // art folder.
  places.push_back("--save-dir DIR, else");
  for (const std::string& place : places) {
    // Searches from the previous match on, so a place that appears only earlier in the text counts
    // as missing.
    const std::size_t next = help.find(place, at);
    EXPECT_NE(next, std::string::npos) << place << " (in this order)";
    // Moves only on a match. One missing place is then reported by itself and does not make the
    // rest fail with it.
    if (next != std::string::npos) at = next;
  }
  // Where this system keeps the saves, and the pictures.
  EXPECT_NE(help.find(std::string(PlatformFolderNames().saves), at), std::string::npos);
  EXPECT_NE(help.find(std::string(PlatformFolderNames().screenshots)), std::string::npos);
  EXPECT_NE(help.find(std::string(PlatformFolderNames().settings)), std::string::npos);
  for (const char* key :
       {"Enter", "Esc", "Space", "kickflip", "indy grab", "impossible", "shuv-it"})
    EXPECT_NE(help.find(key), std::string::npos) << key;
  // A search backwards from position 0 can match only at the start, so this tests the beginning of
  // the text.
  EXPECT_EQ(GameVersionText().rfind("zwerk-day ", 0), 0u);
}

}  // namespace
}  // namespace zwerk::launch

namespace zwerk::launch {
namespace {

TEST(GameOptions, HelpGivesTheStatusOfEveryWayTheGameEnds) {
  const std::string help = GameHelpText();
  // The list comes from the program itself, so a status added there must show up in the help as
  // well.
  for (const std::string& status : ExitStatuses())
    EXPECT_NE(help.find(status), std::string::npos) << status;
}

// A console of 80 columns shows each line on one row, with the cursor's
// column to spare.
TEST(GameOptions, EveryLineOfTheHelpFitsSeventyNineColumns) {
  std::istringstream help(GameHelpText());
  int lines = 0;
  for (std::string line; std::getline(help, line); ++lines) {
    std::size_t columns = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: é is C3 A9, and
    // only C3 adds one. The byte must be unsigned so that the mask gives the same result on every
    // platform.
    for (const unsigned char c : line) columns += (c & 0xC0) != 0x80;  // UTF-8 characters
    EXPECT_LE(columns, 79u) << line;
    // A tab counts as one character above but can move the cursor several columns, so the width
    // check holds only without tabs.
    EXPECT_EQ(line.find('\t'), std::string::npos) << line;
  }
  // The checks in the loop would all pass on an empty text, so the number of lines proves that
  // there was a help text to measure.
  EXPECT_GT(lines, 60);
}

}  // namespace
}  // namespace zwerk::launch
