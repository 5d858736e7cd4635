// The level end: score and high score, the Skating Monk, the saved files, the menu.
#include "screens/level_end.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/key_string.h"
#include "tests/screens/screen_test_util.h"

namespace zwerk {
namespace {

using test::CellChar;
using test::CellPixel;
using test::CellText;
using test::ExitStatusOf;
using test::FixturePictureColour;
using test::FrameAt;

// One item of a saved line as the game writes it: sign position, digits, one
// space, then spaces up to the 14-column field unless it is the last.
std::string Field(int value, bool last = false) {
  // std::to_string writes a minus sign itself, so only zero and positive values get the leading
  // space: 450 gives " 450 " and -12 gives "-12 ".
  std::string text = (value < 0 ? "" : " ") + std::to_string(value) + " ";
  // The longest int takes 12 characters with its sign and space, so resize only pads here and
  // never cuts digits off.
  if (!last) text.resize(14, ' ');
  return text;
}
// SavedLine({0, 1}) is " 0 ", eleven spaces, " 1 " and a CR LF. The last item stays unpadded, so
// the line ends one space after its digits.
std::string SavedLine(const std::vector<int>& values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) line += Field(values[i], i + 1 == values.size());
  return line + "\r\n";
}

// EndLevel takes the rig as a parameter so that the table tests can give each case a fresh one
// with its own files and key queue. Its key at 10 ms closes the score screen, so frames of that
// screen are taken at 5 ms and keys meant for the menu must come later than 10 ms.
class LevelEndTest : public ::testing::Test {
 protected:
  // A level ended with `score`; the key that closes the score screen comes at 10 ms.
  void EndLevel(test::Rig& r, int level, int score, int monk = 0, int yoxel = 0) {
    GameState& s = r.game.state;
    s.level = static_cast<std::int16_t>(level);
    s.score = static_cast<std::int16_t>(score);
    // Lives 2 and screen 6 differ from the 3 and 1 that a retry sets, so a test can tell a reset
    // state from one left alone.
    s.lives = 2;
    s.screenNumber = 6;
    s.monkUnlocked = static_cast<std::int16_t>(monk);
    s.yoxelUnlocked = static_cast<std::int16_t>(yoxel);
    // A marker for the menu test: keys pressed in the continuation menu must not end up in
    // lastKey.
    s.lastKey = "untouched";
    r.game.state.menuRow = 8;
    r.device.SetTextColour(2);  // as the run leaves it: the level end sets no colour first
    r.Press(10, keys::kEnter);
  }
  test::Rig rig;
};

TEST_F(LevelEndTest, ScoreAndHighScoreStandInTheSecondPrintZone) {
  // Level 2 takes the second value, so the high score shown is -12, and a score of 450 beats it.
  rig.dir.Write("hs._dt", "0 -12 0 0 0");
  EndLevel(rig, 2, 450);
  const auto shown = FrameAt(rig, 5);
  rig.Press(20, keys::kEsc);
  LevelEnd(rig.game);
  const Frame& f = **shown;
  // The text starts in column 3 and the second 14-column zone in column 15, so six characters are
  // followed by six blanks and then the number with its sign position. " 450 " ends in column 19;
  // "-12 " is one shorter, so the picture still shows in the last cell of that row.
  EXPECT_EQ(CellText(f, 5, 3, 17), "SCORE:       450 ");
  EXPECT_EQ(CellText(f, 6, 3, 17), "HIGH :      -12 \xff")
      << "a minus sign takes the sign position";
  EXPECT_EQ(CellPixel(f, 5, 2), FixturePictureColour("el._dt")) << "no clear before the picture";
  // Column 20 lies just past the printed number: the rest of the row is not blanked either.
  EXPECT_EQ(CellPixel(f, 5, 20), FixturePictureColour("el._dt"));
  EXPECT_EQ(CellText(f, 8, 3, 9), "NEW HIGH!");
}

// Each stored value is tried with an equal score, which must count as no new high score. The pair
// of -5 checks that this also holds below zero.
TEST_F(LevelEndTest, OnlyAStrictlyGreaterScoreIsANewHighScore) {
  struct Case {
    int stored, score;
    bool newHigh;
  };
  const Case cases[] = {
      {450, 450, false}, {450, 451, true}, {450, 449, false},
      {0, 0, false},     {0, 1, true},     {-5, -5, false},
  };
  for (const Case& c : cases) {
    test::Rig r;
    // The commas differ from the form the game writes, so finding this exact text afterwards
    // proves that the file was not written at all, not merely that its values are the same.
    const std::string before = std::to_string(c.stored) + ",7,7,7,7\r\n";  // a hand-laid file
    r.dir.Write("hs._dt", before);
    EndLevel(r, 1, c.score);
    const auto shown = FrameAt(r, 5);
    r.Press(20, keys::kEsc);
    LevelEnd(r.game);
    const std::string after = c.newHigh ? SavedLine({c.score, 7, 7, 7, 7}) : before;
    EXPECT_EQ(r.dir.Read("hs._dt"), after) << c.stored << " vs " << c.score;
    // Compares two truth values, so the case fails both when the message is missing and when it
    // shows without a new high score.
    EXPECT_EQ(CellText(**shown, 8, 3, 9) == "NEW HIGH!", c.newHigh)
        << c.stored << " vs " << c.score;
  }
}

// Level 3 owns the third value: 99 replaces 30, and the other four come back in the game's own
// spacing.
TEST_F(LevelEndTest, NewHighScoreOnLevelThreeKeepsTheOtherFour) {
  rig.dir.Write("hs._dt", "10, 20, 30, 40, 50\r\n");
  EndLevel(rig, 3, 99);
  rig.Press(20, keys::kEsc);
  LevelEnd(rig.game);
  EXPECT_EQ(rig.dir.Read("hs._dt"), SavedLine({10, 20, 99, 40, 50}));
}

// The limit is strict: 3500 unlocks nothing, 3501 does. With the flag already set the message
// stays away but the flag remains 1, and -3600 shows that the size of a negative score does not
// count.
TEST_F(LevelEndTest, SkatingMonkIsUnlockedAboveThirtyFiveHundredOnce) {
  struct Case {
    int score, monkBefore;
    bool message;
  };
  const Case cases[] = {{3500, 0, false}, {3501, 0, true}, {3501, 1, false}, {-3600, 0, false}};
  for (const Case& c : cases) {
    test::Rig r;
    // The yoxel flag is set in every case so that the saved line also shows it passing through
    // unchanged as the second value.
    EndLevel(r, 1, c.score, c.monkBefore, /*yoxel=*/1);
    const auto shown = FrameAt(r, 5);
    r.Press(20, keys::kEsc);
    LevelEnd(r.game);
    const int monkAfter = c.monkBefore == 1 || c.message ? 1 : 0;
    EXPECT_EQ(CellText(**shown, 10, 3, 26) == "UNLOCKED THE SKATING MONK!", c.message) << c.score;
    EXPECT_EQ(r.game.state.monkUnlocked, monkAfter) << c.score;
    // The file is expected in every case, including those that unlock nothing: a score of 3500
    // still writes 0 and 1.
    EXPECT_EQ(r.dir.Read("state._dt"), SavedLine({monkAfter, 1})) << c.score;
  }
}

TEST_F(LevelEndTest, UnlockFileIsRewrittenInTheGamesOwnFormAfterTheKeyWait) {
  // These are the same values as the flags in memory, so a change in the file can only be one of
  // form, from the comma to the padded fields.
  rig.dir.Write("state._dt", "0,1");
  EndLevel(rig, 1, 0, /*monk=*/0, /*yoxel=*/1);
  const auto whileShown =
      test::ValueAt<std::string>(rig, 5, [this] { return rig.dir.Read("state._dt"); });
  rig.Press(20, keys::kEsc);
  LevelEnd(rig.game);
  EXPECT_EQ(**whileShown, "0,1") << "written only after the key";
  EXPECT_EQ(rig.dir.Read("state._dt"), SavedLine({0, 1}));
}

// Only the key at 10 ms is queued, so LevelEnd has to return without asking for a menu choice.
// Score, lives, screen and level keep their values, and the last frame still shows the level-end
// picture.
TEST_F(LevelEndTest, LevelFiveCompletesTheGameWithoutTheMenu) {
  EndLevel(rig, 5, 100);
  LevelEnd(rig.game);
  const GameState& s = rig.game.state;
  EXPECT_EQ(s.gameComplete, 1);
  EXPECT_EQ(s.quitToMenu, 0);
  EXPECT_EQ(s.score, 100);
  EXPECT_EQ(s.lives, 2);
  EXPECT_EQ(s.screenNumber, 6);
  EXPECT_EQ(s.level, 5);
  EXPECT_EQ(rig.device.frame().At(160, 100), FixturePictureColour("el._dt"));
  EXPECT_EQ(rig.dir.Read("hs._dt"), SavedLine({0, 0, 0, 0, 100}));
}

TEST_F(LevelEndTest, ContinuationMenuRetriesOrGoesOnOrQuits) {
  struct Case {
    std::vector<std::string> keys;
    int level;
    bool quit;
  };
  const std::string D = keys::kDown, U = keys::kUp, E = keys::kEnter, X = keys::kEsc;
  // Level 2 has just ended: the first entry retries it and the second goes on to 3. Esc quits from
  // either entry and leaves the level at 2.
  const Case cases[] =
      {
          {{E}, 2, false},       {{D, E}, 3, false},
          {{D, D, E}, 3, false},  // Down on the second entry does nothing
          {{U, E}, 2, false},     // Up on the first entry does nothing
          {{D, U, E}, 2, false}, {{"z", " ", E}, 2, false},
          {{X}, 2, true},        {{D, X}, 2, true},
      };
  for (const Case& c : cases) {
    test::Rig r;
    EndLevel(r, 2, 120);
    std::int64_t t = 20;
    // The time is raised before each press, so the first menu key comes at 30 ms, well after the
    // key that closes the score screen, and the next ones follow 10 ms apart.
    for (const std::string& k : c.keys) r.Press(t += 10, k);
    LevelEnd(r.game);
    const GameState& s = r.game.state;
    const std::string what =
        std::to_string(c.keys.size()) + " keys, level " + std::to_string(c.level);
    EXPECT_EQ(s.level, c.level) << what;
    EXPECT_EQ(s.quitToMenu, c.quit ? 1 : 0) << what;
    EXPECT_EQ(s.gameComplete, 0) << what;
    // Retrying and going on both start afresh with 3 lives, screen 1 and score 0, while quitting
    // keeps the 2, 6 and 120 of the ended level.
    EXPECT_EQ(s.lives, c.quit ? 2 : 3) << what;
    EXPECT_EQ(s.screenNumber, c.quit ? 6 : 1) << what;
    EXPECT_EQ(s.score, c.quit ? 120 : 0) << what;
    EXPECT_EQ(s.lastKey, "untouched") << what;
    // Keys without effect, such as "z" or a second Down, must be taken from the queue too.
    EXPECT_EQ(r.host.pendingKeys(), 0u) << what;
  }
}

TEST_F(LevelEndTest, MenuMarkMovesWithAWholeRedraw) {
  EndLevel(rig, 1, 0);
  // At 15 ms the key at 10 ms has closed the score screen and the menu is up with its mark on row
  // 6; Down at 20 ms moves it to row 7.
  const auto first = FrameAt(rig, 15);
  rig.Press(20, keys::kDown);
  const auto second = FrameAt(rig, 25);
  rig.Press(30, keys::kEsc);
  LevelEnd(rig.game);
  EXPECT_EQ(CellChar(**first, 6, 13), '\x10');
  EXPECT_EQ(CellPixel(**first, 7, 13), FixturePictureColour("ta._dt"));
  EXPECT_EQ(CellChar(**second, 7, 13), '\x10');
  EXPECT_EQ(CellPixel(**second, 6, 13), FixturePictureColour("ta._dt"));
  EXPECT_EQ(CellPixel(**second, 5, 3), FixturePictureColour("ta._dt")) << "the score is gone";
}

TEST_F(LevelEndTest, MissingHighScoreFileIsFatalAfterTheScoreIsShown) {
  std::filesystem::remove(rig.dir.path() / "hs._dt");
  EndLevel(rig, 1, 450);
  rig.Press(5000, keys::kEnter);
  // The run ends through the program's exit path rather than by returning, so the frame checked
  // next is the one left at that moment.
  EXPECT_EQ(ExitStatusOf([&] { LevelEnd(rig.game); }), 255);
  EXPECT_EQ(CellText(rig.device.frame(), 5, 3, 6), "SCORE:");
}

}  // namespace
}  // namespace zwerk
