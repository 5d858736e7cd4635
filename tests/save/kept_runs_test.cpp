// A high score keeps its ride beside it: whatever the order in which two
// games on one folder save, the run left in runs/ is the one whose score
// hs._dt holds.
#include <gtest/gtest.h>

#include <functional>

#include "device/integer_text.h"
#include "save/saved_files.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

struct TwoGames {
  test::Rig a;  // its folder holds five zero scores
  HeadlessHost hostB;
  Device b{hostB, a.dir.path()};

  std::string Run() const { return a.dir.Read("runs/" + RunFileName(1)); }
};

void SaveLevelOne(Device& device, HighScores read, std::int16_t score, const char* ride) {
  read[0] = score;
  WriteHighScores(device, read, KeptRun{1, score, ride});
}

TEST(KeptRuns, TheRunLeftIsTheOneWhoseScoreTheFileKeeps) {
  const struct {
    const char* what;
    std::function<void(TwoGames&)> play;
    std::int16_t score;
    const char* run;
  } cases[] = {
      {"B's higher score saved first, A's lower one later",
       [](TwoGames& g) {
         const HighScores sa = ReadHighScores(g.a.device), sb = ReadHighScores(g.b);
         SaveLevelOne(g.b, sb, 4000, "ride B");
         SaveLevelOne(g.a.device, sa, 3585, "ride A");
       },
       4000, "ride B"},
      {"A's lower score saved first, B's higher one later",
       [](TwoGames& g) {
         const HighScores sa = ReadHighScores(g.a.device), sb = ReadHighScores(g.b);
         SaveLevelOne(g.a.device, sa, 3585, "ride A");
         SaveLevelOne(g.b, sb, 4000, "ride B");
       },
       4000, "ride B"},
      {"the same score twice: the first saved keeps its ride",
       [](TwoGames& g) {
         const HighScores sa = ReadHighScores(g.a.device), sb = ReadHighScores(g.b);
         SaveLevelOne(g.b, sb, 700, "ride B");
         SaveLevelOne(g.a.device, sa, 700, "ride A");
       },
       700, "ride B"},
      {"one game, a second higher score",
       [](TwoGames& g) {
         SaveLevelOne(g.a.device, ReadHighScores(g.a.device), 100, "ride 1");
         SaveLevelOne(g.a.device, ReadHighScores(g.a.device), 250, "ride 2");
       },
       250, "ride 2"},
      {"another level's score meanwhile leaves this level's run to us",
       [](TwoGames& g) {
         const HighScores sa = ReadHighScores(g.a.device);
         HighScores sb = ReadHighScores(g.b);
         sb[3] = 900;
         WriteHighScores(g.b, sb);
         SaveLevelOne(g.a.device, sa, 50, "ride A");
       },
       50, "ride A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TwoGames games;
    c.play(games);
    EXPECT_EQ(ReadHighScores(games.a.device)[0], c.score);
    EXPECT_EQ(games.Run(), c.run);
    EXPECT_FALSE(games.a.dir.Exists("runs/" + RunFileName(2)));
  }
}

// A save folder whose runs/ cannot be made keeps the new score and says why
// on the fatal-error screen.
TEST(KeptRuns, ARunThatCannotBeWrittenLosesNoScore) {
  test::Rig rig;
  rig.dir.Write("runs", "a file where the folder goes");
  try {
    SaveLevelOne(rig.device, ReadHighScores(rig.device), 320, "ride");
    FAIL() << "the save ends the program";
  } catch (const host::ProgramExit& exit) {
    EXPECT_NE(exit.status, 0);
  }
  EXPECT_EQ(ReadHighScores(rig.device)[0], 320);
  EXPECT_EQ(rig.dir.Read("runs"), "a file where the folder goes");
}

}  // namespace
}  // namespace zwerk
