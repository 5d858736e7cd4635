// Losing every life: the game over's level end, the next level, and a retry.
#include <gtest/gtest.h>

#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

// Speed 3, one refresh a frame, keeps the virtual play short.
void StartFastGame(Scenario& s) {
  PassIntro(s.keys);
  s.keys.After(500, "Enter");  // main menu: play
  s.keys.After(500, "Enter");  // select: Wex
  s.keys.After(300, "Left");   // Left raises the speed
  s.keys.After(300, "Left");
  s.keys.After(300, "Enter");
}

// One script plays both game overs and the retry in a single run; the blocks below then read its
// trace and its screens.
TEST(GameOver, OnLevelTwoThenTheLevelIsPlayedAgain) {
  Scenario s;
  s.dir.Write("installed/hs._dt", SavedLine({0, 0, 0, 0, 0}));
  StartFastGame(s);
  LoseAllLives(s, 1, 169);  // the trash can of level 1
  // Down moves from the first entry, which plays the level again, to the next level. The later
  // Enter without a Down therefore repeats level 2.
  s.keys.After(500, "Down");
  s.keys.After(500, "Enter");  // next level
  LoseAllLives(s, 2, 91);      // the spikes of level 2
  // Both times must be taken before the next key moves last(). With the last key at T, the level
  // end is captured at T - 250, its menu at T + 500, Enter comes at T + 1000, Esc at T + 1300 and
  // the limit at T + 3300.
  const std::int64_t levelEndText = s.keys.last() - 250;
  const std::int64_t menuText = s.keys.last() + 500;
  s.keys.After(1000, "Enter");                     // play the level again
  const std::int64_t escAt = s.keys.last() + 300;  // well before the spikes
  s.keys.At(escAt, "Esc");
  const RunResult run = s.Run(escAt + 2000, {"--text", std::to_string(levelEndText), "--text",
                                             std::to_string(menuText), "--final-text"});

  EXPECT_EQ(run.status, 3) << "the time limit stops the game in the main menu\n" << run.err;
  {
    SCOPED_TRACE("each bail takes a life where its obstacle stands");
    const auto bails = Records(run.trace, [](const TraceRecord& r) { return r["bail"] == 1; });
    // A wrong count leaves the whole test here, before any record is indexed.
    ASSERT_EQ(bails.size(), 6u);
    for (std::size_t i = 0; i < bails.size(); ++i) {
      const TraceRecord& bail = *bails[i];
      EXPECT_EQ(bail["level"], i < 3 ? 1 : 2);
      // The record already has the life taken off, so each level counts 2, 1, 0; for i = 4 that is
      // level 2 with 1 life left.
      EXPECT_EQ(bail["lives"], 2 - static_cast<int>(i % 3));
      EXPECT_EQ(bail["skaterX"], 3) << "the same screen again from x = 3";
      EXPECT_EQ(bail.key, "") << "the bail's own polls do not reach lastKey";
      // Records returns pointers into the trace itself, so the element before a bail is the record
      // made just before it, whatever its kind.
      const TraceRecord& before = *(&bail - 1);
      EXPECT_EQ(before["skaterX"], i < 3 ? 169 : 91) << "the frame that bailed drew this x";
    }
  }
  {
    SCOPED_TRACE("the lives test of the frame after the last bail is the game over");
    const auto overs = Records(run.trace, [](const TraceRecord& r) { return r.at == "gameOver"; });
    ASSERT_EQ(overs.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ((*overs[i])["level"], i + 1);
      EXPECT_EQ((*overs[i])["lives"], 0);
      EXPECT_EQ((*overs[i])["skaterX"], 3);
      EXPECT_EQ((*overs[i])["bail"], 0);
    }
  }
  {
    SCOPED_TRACE("level 1, then level 2 twice, each from screen 1 with 3 lives and no score");
    const auto starts =
        Records(run.trace, [](const TraceRecord& r) { return r.at == "screenStart"; });
    // Three starts against six bails show that a bail resumes its screen without a new
    // screenStart; only a new attempt at a level makes one, at x = 1 and not 3.
    ASSERT_EQ(starts.size(), 3u);
    const int levels[] = {1, 2, 2};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ((*starts[i])["level"], levels[i]);
      EXPECT_EQ((*starts[i])["screenNumber"], 1);
      EXPECT_EQ((*starts[i])["lives"], 3);
      EXPECT_EQ((*starts[i])["score"], 0);
      EXPECT_EQ((*starts[i])["skaterX"], 1);
      EXPECT_EQ((*starts[i])["skaterY"], 145);
      EXPECT_EQ((*starts[i])["gameSpeed"], 3);
    }
    const auto last = Records(run.trace, [](const TraceRecord& r) { return r.at == "esc"; });
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ((*last[0])["level"], 2);
    EXPECT_EQ((*last[0])["lives"], 3);
    EXPECT_EQ(&run.trace.back(), last[0]) << "Esc left the run";
    // Esc came before the spikes at x = 91, so the retry still had its three lives.
    EXPECT_LT((*last[0])["skaterX"], 91);
  }
  {
    SCOPED_TRACE("the level end of a game over with no score");
    const auto& screen = Screen(run, levelEndText);
    // The row count is checked first because the cells below are picked by row and column.
    ASSERT_EQ(screen.size(), 25u) << run.out;
    EXPECT_EQ(Cells(screen, 5, 3, 15), "SCORE:       0 ");
    EXPECT_EQ(Cells(screen, 6, 3, 15), "HIGH :       0 ");
    // A score of 0 only equals the high score of 0, which is not enough for a new high.
    EXPECT_NE(Cells(screen, 8, 3, 9), "NEW HIGH!");
    EXPECT_EQ(Cells(Screen(run, menuText), 6, 13, 1), "►");
    EXPECT_EQ(Cells(Screen(run, "end"), 9, 17, 1), "►") << "the main menu, on its play entry";
  }
  EXPECT_EQ(s.ReadGameFile("hs._dt"), SavedLine({0, 0, 0, 0, 0})) << "no score is no high score";
  // Moving on to level 2 after a game over leaves both saved numbers at 0.
  EXPECT_EQ(s.ReadGameFile("state._dt"), SavedLine({0, 0}));
}

}  // namespace
}  // namespace zwerk::test::replay
