// A fresh install played from the intro through level 1 with every trick,
// then the saved files and the Skating Monk on the select screen.
#include <gtest/gtest.h>

#include "tests/replay/level_one_plan.h"
#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

// What the layouts of level 1 pay for a crossing without a bail.
constexpr int kLandingPoints[] = {25 * 100, 2 * 150, 3 * 100, 0, 0};

const std::vector<std::string> kRecordKeys = {"at",
                                              "t",
                                              "key",
                                              "bail",
                                              "level",
                                              "screenNumber",
                                              "skaterX",
                                              "skaterY",
                                              "score",
                                              "lives",
                                              "trickCooldown",
                                              "ollieActive",
                                              "ollieCounter",
                                              "kickflipActive",
                                              "kickflipCounter",
                                              "indyActive",
                                              "indyCounter",
                                              "impossibleActive",
                                              "impossibleCounter",
                                              "shuvActive",
                                              "shuvCounter",
                                              "character",
                                              "gameSpeed"};

// One long play, checked in sections: each replay starts the game afresh.
TEST(LevelOne, FreshInstallPlayedToTheEndWithTricks) {
  Scenario s;
  PassIntro(s.keys);
  s.keys.After(500, "Enter");  // main menu: play
  s.keys.After(500, "Enter");  // select: Wex, the first shown
  s.keys.After(500, "Enter");  // speed 1
  PressLevelOneTricks(s);
  // The level end shows the scores and waits for a key; then its menu.
  s.PressAfterRecord(
      [](const TraceRecord& r) { return r.at == "screenEnd" && r["screenNumber"] == 5; }, 1000,
      "Enter");
  const std::int64_t levelEndText = s.keys.last() - 500, menuText = s.keys.last() + 500;
  s.keys.After(1000, "Esc");   // leave for the main menu
  s.keys.After(500, "Enter");  // play again: the select screen on Wex
  s.keys.After(500, "Right");  // Kyrel
  s.keys.After(500, "Right");  // wraps to the highest offered: the Monk
  const std::int64_t selectText = s.keys.last() + 500;
  s.keys.After(1000, "Esc");
  for (int i = 0; i < 3; ++i) s.keys.After(300, "Down");
  s.keys.After(300, "Enter");   // exit
  s.keys.After(1000, "Enter");  // the closing picture
  const RunResult run =
      s.Run(s.keys.last() + 5000, {"--text", std::to_string(levelEndText), "--text",
                                   std::to_string(menuText), "--text", std::to_string(selectText)});

  EXPECT_EQ(run.status, 0) << "the exit screen ends the program\n" << run.err;
  ASSERT_FALSE(run.trace.empty());
  for (const TraceRecord& r : run.trace) ASSERT_EQ(r.names, kRecordKeys) << r.at << " at " << r.t;
  for (std::size_t i = 1; i < run.trace.size(); ++i)
    ASSERT_LE(run.trace[i - 1].t, run.trace[i].t) << "virtual time never runs back";
  {
    SCOPED_TRACE("at speed 1 a frame lasts four refreshes of 14.268 ms");
    const auto frames = FramesOf(run.trace, 1, 1);
    for (std::size_t i = 1; i < frames.size(); ++i) {
      const std::int64_t step = frames[i]->t - frames[i - 1]->t;
      ASSERT_TRUE(step == 57 || step == 58) << step << " ms before x " << (*frames[i])["skaterX"];
    }
  }

  {
    SCOPED_TRACE("each press is read in its planned frame");
    for (const PlannedTrick& trick : kTricks)
      for (const Press& press : trick.presses) {
        // A frame's record carries the x it advanced to, two past the one drawn.
        const TraceRecord* read = nullptr;
        for (const TraceRecord* r : FramesOf(run.trace, 1, trick.screen))
          if ((*r)["skaterX"] == press.x + 2) read = r;
        ASSERT_NE(read, nullptr) << trick.name;
        EXPECT_EQ(read->key, ArrowKeyString(press.key)) << trick.name << " at x " << press.x;
      }
  }
  {
    SCOPED_TRACE("every screen is crossed in one go, the score is tricks plus landings");
    int expected = 0;
    for (int screen = 1; screen <= 5; ++screen) {
      const auto frames = FramesOf(run.trace, 1, screen);
      ASSERT_EQ(frames.size(), 135u) << "screen " << screen;
      EXPECT_EQ(frames.back()->at, "screenEnd");
      for (const TraceRecord* r : frames) {
        EXPECT_EQ((*r)["bail"], 0) << "screen " << screen << " x " << (*r)["skaterX"];
        EXPECT_EQ((*r)["lives"], 3);
      }
      expected += kLandingPoints[screen - 1];
      for (const PlannedTrick& trick : kTricks)
        if (trick.screen == screen) expected += trick.points;
      EXPECT_EQ((*frames.back())["score"], expected) << "after screen " << screen;
    }
    EXPECT_EQ(expected, 3585);  // the plan itself: above 3,500
  }
  {
    SCOPED_TRACE("the level end shows the scores, the new high and the Monk");
    const auto& screen = Screen(run, levelEndText);
    ASSERT_EQ(screen.size(), 25u) << run.out;
    EXPECT_EQ(Cells(screen, 5, 3, 18), "SCORE:       3585 ");
    EXPECT_EQ(Cells(screen, 6, 3, 15), "HIGH :       0 ");
    EXPECT_EQ(Cells(screen, 8, 3, 9), "NEW HIGH!");
    EXPECT_EQ(Cells(screen, 10, 3, 26), "UNLOCKED THE SKATING MONK!");
    EXPECT_EQ(Cells(Screen(run, menuText), 6, 13, 1), "►");
  }
  {
    SCOPED_TRACE("the saved files hold the high score and the Monk");
    const std::string scores = s.ReadGameFile("hs._dt");
    EXPECT_EQ(scores.size(), 61u);
    EXPECT_EQ(scores, SavedLine({3585, 0, 0, 0, 0}));
    EXPECT_EQ(s.ReadGameFile("state._dt"), SavedLine({1, 0}));
  }
  {
    SCOPED_TRACE("the select screen then offers the Skating Monk");
    const auto& screen = Screen(run, selectText);
    ASSERT_EQ(screen.size(), 25u) << run.out;
    EXPECT_EQ(Cells(screen, 16, 8, 24), "╔══════════════════════╗");
    EXPECT_EQ(Cells(screen, 17, 8, 24), "║Name:Skating Monk     ║");
    EXPECT_EQ(Cells(screen, 18, 8, 24), "║Nickname:Pemsho       ║");
  }
}

}  // namespace
}  // namespace zwerk::test::replay
