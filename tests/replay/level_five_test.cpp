// Through game overs to level 5, which is played to its end and the play-again menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

struct Press {
  int screen, x;
  const char* key;
};

// Ollies over the bench's end and the spill, an Indy Grab over the spikes and
// an ollie onto the rail: level 5 crossed without a bail.
constexpr Press kPresses[] = {
    {1, 51, "Up"}, {1, 191, "Up"}, {2, 181, "Up"}, {2, 201, "Up"}, {3, 51, "Up"},
};
// Score at the end of each screen: tricks, landings and bonuses of the layouts.
constexpr int kScoreAfter[] = {
    10 + 125 + 10 + 100,  // ollie, bench landing, ollie, spill bonus
    245 + 75,             // Indy Grab
    320 + 10 + 2 * 150,   // ollie, rail landings
    630 + 200,            // ramp landing
    830,                  // beer cans are scenery
};
// Where a skater on the ground first bails on screen 1 of levels 1 to 4.
constexpr int kFirstBailX[] = {169, 91, 91, 71};

TEST(LevelFive, PlayedToThePlayAgainMenu) {
  Scenario s;
  PassIntro(s.keys);
  s.keys.After(500, "Enter");  // play
  s.keys.After(500, "Enter");  // Wex
  s.keys.After(300, "Left");   // speed 2
  s.keys.After(300, "Enter");
  for (int level = 1; level <= 4; ++level) {
    LoseAllLives(s, level, kFirstBailX[level - 1]);
    s.keys.After(500, "Down");
    s.keys.After(500, "Enter");  // next level
  }
  for (const Press& press : kPresses) s.PressInFrame(5, press.screen, press.x, press.key);
  s.PressAfterRecord(
      [](const TraceRecord& r) {
        return r.at == "screenEnd" && r["level"] == 5 && r["screenNumber"] == 5;
      },
      1000, "Enter");
  const std::int64_t levelEnd = s.keys.last() - 500, playAgain = s.keys.last() + 500;
  s.keys.After(1000, "Down");
  const std::int64_t lowerEntry = s.keys.last() + 300;
  s.keys.After(600, "Esc");    // does nothing here
  s.keys.After(600, "Enter");  // the main menu
  const std::int64_t mainMenu = s.keys.last() + 300;
  for (int i = 0; i < 3; ++i) s.keys.After(600, "Down");
  s.keys.After(300, "Enter");
  s.keys.After(1000, "Enter");
  std::vector<std::string> texts;
  for (std::int64_t at : {levelEnd, playAgain, lowerEntry, mainMenu})
    texts.insert(texts.end(), {"--text", std::to_string(at)});
  const RunResult run = s.Run(s.keys.last() + 5000, texts);

  EXPECT_EQ(run.status, 0) << run.err;
  {
    SCOPED_TRACE("level 5 crossed without a bail, scoring by its layouts");
    for (const Press& press : kPresses) {
      const auto frames = FramesOf(run.trace, 5, press.screen);
      const auto read = std::find_if(frames.begin(), frames.end(), [&](const TraceRecord* r) {
        return (*r)["skaterX"] == press.x + 2;
      });
      ASSERT_NE(read, frames.end());
      EXPECT_EQ((*read)->key, ArrowKeyString(press.key)) << "at x " << press.x;
    }
    for (int screen = 1; screen <= 5; ++screen) {
      const auto frames = FramesOf(run.trace, 5, screen);
      ASSERT_EQ(frames.size(), 135u) << "screen " << screen;
      for (const TraceRecord* r : frames) ASSERT_EQ((*r)["bail"], 0) << "screen " << screen;
      EXPECT_EQ((*frames.back())["score"], kScoreAfter[screen - 1]) << "screen " << screen;
      EXPECT_EQ((*frames.back())["gameSpeed"], 2);
    }
    const auto starts =
        Records(run.trace, [](const TraceRecord& r) { return r.at == "screenStart"; });
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ((*starts.back())["level"], 5);
    EXPECT_EQ((*starts.back())["screenNumber"], 5) << "no screen starts after the fifth";
  }
  {
    SCOPED_TRACE("the level end, then the play-again menu instead of the continuation menu");
    EXPECT_EQ(Cells(Screen(run, levelEnd), 5, 3, 17), "SCORE:       830 ");
    EXPECT_EQ(Cells(Screen(run, levelEnd), 8, 3, 9), "NEW HIGH!");
    EXPECT_EQ(Joined(Screen(run, levelEnd)).find("MONK"), std::string::npos);
    EXPECT_EQ(Cells(Screen(run, playAgain), 8, 17, 1), "►");
    EXPECT_EQ(Cells(Screen(run, lowerEntry), 10, 17, 1), "►");
    EXPECT_NE(Cells(Screen(run, lowerEntry), 8, 17, 1), "►");
    EXPECT_EQ(Cells(Screen(run, mainMenu), 9, 17, 1), "►");
  }
  EXPECT_EQ(s.ReadGameFile("hs._dt"), SavedLine({0, 0, 0, 0, 830}));
  EXPECT_EQ(s.ReadGameFile("state._dt"), SavedLine({0, 0}));
}

}  // namespace
}  // namespace zwerk::test::replay
