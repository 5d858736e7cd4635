// Each missing or damaged data file ends the game in its fatal error.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;

// Damages one thing the game needs, plays the keys that reach it, and checks how the game dies.
// Each table case pairs a damage with a route, and the routes build on one another from the main
// menu onwards. The game is then run twice with the same keys: first up to a time limit, to show
// that the message waits, then with one more key, to show that this key ends the game. Status 3
// means the limit stopped a game still running, and 255 that the game ended itself after its
// error.
void Remove(Scenario& s, const char* name) { fs::remove(s.base() / name); }

void Overwrite(Scenario& s, const char* name, std::size_t offset, char byte) {
  // Opening for both in and out keeps the rest of the file and its length; out alone would empty
  // it first.
  std::fstream file(s.base() / name, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.put(byte);
}

// The size must be below the present one, since a larger size would lengthen the file with zeros
// instead of cutting it.
void Truncate(Scenario& s, const char* name, std::uintmax_t size) {
  fs::resize_file(s.base() / name, size);
}

void ToMainMenu(Scenario& s) { PassIntro(s.keys); }
void ToSelect(Scenario& s) {
  ToMainMenu(s);
  s.keys.After(500, "Enter");
}
void ToRun(Scenario& s) {
  ToSelect(s);
  s.keys.After(500, "Enter");
  s.keys.After(300, "Left");
  s.keys.After(300, "Left");  // speed 3
  s.keys.After(300, "Enter");
}
// The cursor starts on the play entry, so three Downs put it on the fourth entry before Enter.
void ToExitScreen(Scenario& s) {
  ToMainMenu(s);
  for (int i = 0; i < 3; ++i) s.keys.After(300, "Down");
  s.keys.After(300, "Enter");
}
// All lives go at x = 169 on level 1, and the game over that follows brings up the level end,
// where hs._dt is first needed.
void ToFirstLevelEnd(Scenario& s) {
  ToRun(s);
  LoseAllLives(s, 1, 169);
}

struct FatalCase {
  const char* name;
  std::function<void(Scenario&)> damage;
  std::function<void(Scenario&)> reach;  // the keys that lead to the file's first use
  const char* message;
  const char* file;                 // named with its folder after the message
  const char* alsoShown = nullptr;  // text still on screen from before the error
};

// The message follows from the kind of damage: an absent file is not found, a binary file with a
// wrong first byte or cut short has a bad mode, and a text file with too few numbers runs past its
// end. So "1 2 3 4" satisfies four reads of hs._dt and fails on the fifth.
const FatalCase kCases[] = {
    {"missing KSTAND.BSV", [](Scenario& s) { Remove(s, "KSTAND.BSV"); }, [](Scenario&) {},
     "File not found", "KSTAND.BSV"},
    {"missing first splash", [](Scenario& s) { Remove(s, "qel._dt"); }, [](Scenario&) {},
     "File not found", "qel._dt"},
    {"damaged bg._dt", [](Scenario& s) { Overwrite(s, "bg._dt", 0, '\x00'); }, ToRun,
     "Bad file mode", "bg._dt"},
    {"short mm._dt", [](Scenario& s) { Truncate(s, "mm._dt", 5000); }, ToMainMenu, "Bad file mode",
     "mm._dt"},
    {"header-only cs._dt", [](Scenario& s) { Truncate(s, "cs._dt", 4); }, ToSelect, "Bad file mode",
     "cs._dt"},
    {"missing state._dt", [](Scenario& s) { Remove(s, "state._dt"); }, ToSelect, "File not found",
     "state._dt"},
    {"state._dt of one item", [](Scenario& s) { s.dir.Write("installed/state._dt", " 0 \r\n"); },
     ToSelect, "Input past end of file", "state._dt"},
    {"missing hs._dt at the first level end", [](Scenario& s) { Remove(s, "hs._dt"); },
     ToFirstLevelEnd, "File not found", "hs._dt", "SCORE:"},
    {"hs._dt of four scores", [](Scenario& s) { s.dir.Write("installed/hs._dt", "1 2 3 4\r\n"); },
     ToFirstLevelEnd, "Input past end of file", "hs._dt", "SCORE:"},
    {"missing endl._dt", [](Scenario& s) { Remove(s, "endl._dt"); }, ToExitScreen, "File not found",
     "endl._dt"},
};

TEST(FatalErrors, EachBadFileEndsInItsMessageAfterAKey) {
  for (const FatalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh scenario for each case keeps one case's damage and keys out of the next.
    Scenario s;
    c.damage(s);
    c.reach(s);
    // The message stays up: past the pause, without a key, the game still waits.
    const std::int64_t waiting = s.keys.last() + 1500;
    const RunResult stopped = s.Run(waiting, {"--final-text"});
    EXPECT_EQ(stopped.status, 3) << stopped.err;
    const std::string shown = Joined(Screen(stopped, "end"));
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_NE(shown.find("Hit any key to return to system"), std::string::npos) << shown;
    // The error stream must give the message with the full path, while the screen is searched for
    // the message alone.
    const std::string named = std::string(c.message) + ": " + (s.game() / c.file).string();
    EXPECT_NE(stopped.err.find(named), std::string::npos) << stopped.err;
    if (c.alsoShown) {
      EXPECT_NE(shown.find(c.alsoShown), std::string::npos) << shown;
    }

    // The key falls exactly where the first run was cut off, so status 255 instead of 3 can only
    // come from the key.
    s.keys.At(waiting, "Space");
    const RunResult ended = s.Run(waiting + 60'000, {"--final-text"});
    EXPECT_EQ(ended.status, 255) << ended.err;
    EXPECT_EQ(Screen(ended, "end"), Screen(stopped, "end")) << "the key itself prints nothing";
  }
}

// A save folder that cannot be made stops the game at its start, before the
// intro, naming the cause and the folder.
TEST(FatalErrors, ASaveFolderThatCannotBeMadeEndsInItsMessageAfterAKey) {
  Scenario s;
  s.dir.Write("blocker", "a file where a folder would go");
  // A plain file stands where the parent folder should be, so creating the folder below it must
  // fail.
  const fs::path saves = s.dir.path() / "blocker" / "saves";
  const std::vector<std::string> args = {"--save-dir", saves.string(), "--final-text"};
  const RunResult stopped = s.Run(1500, args);
  EXPECT_EQ(stopped.status, 3) << stopped.err;
  EXPECT_NE(stopped.err.find("Not a directory: " + saves.string()), std::string::npos)
      << stopped.err;
  const std::string shown = Joined(Screen(stopped, "end"));
  // The leading newline requires the message to start a line of its own.
  EXPECT_NE(shown.find("\nNot a directory: "), std::string::npos) << shown;
  EXPECT_NE(shown.find("Hit any key to return to system"), std::string::npos) << shown;

  s.keys.At(1500, "Space");
  EXPECT_EQ(s.Run(60'000, args).status, 255);
}

}  // namespace
}  // namespace zwerk::test::replay
