// Asked to end near a level end (the window closed, a termination signal),
// the game keeps all it earned there or nothing: never the high score
// without the unlock the same level end gives.
#include <gtest/gtest.h>

#include "tests/replay/level_one_plan.h"
#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

TEST(CloseNearALevelEnd, AtEveryFrameFromTheLastTenToTheMessageTheUnlockGoesWithTheScore) {
  Scenario s;
  PlayLevelOneForTheMonk(s);
  const RunResult whole = s.Run(s.keys.last() + 20'000, {"--final-text"});
  ASSERT_NE(Joined(Screen(whole, "end")).find("UNLOCKED THE SKATING MONK!"), std::string::npos);
  const std::vector<const TraceRecord*> last = FramesOf(whole.trace, 1, 5);
  ASSERT_GE(last.size(), 10u);
  const std::string fresh = SavedLine({0, 0}), freshScores = SavedLine({0, 0, 0, 0, 0});
  const std::string monk = SavedLine({1, 0}), scores = SavedLine({3585, 0, 0, 0, 0});

  // Each of the last ten frames' moments, then a second into the message.
  std::vector<std::int64_t> moments;
  for (std::size_t i = last.size() - 10; i < last.size(); ++i) moments.push_back(last[i]->t);
  moments.push_back(last.back()->t + 1000);
  int kept = 0;
  for (const std::int64_t at : moments) {
    SCOPED_TRACE("closed at " + std::to_string(at) + " ms");
    const RunResult run = s.Run(s.keys.last() + 20'000, {"--close-at", std::to_string(at)});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string unlocks = s.ReadGameFile("state._dt"), high = s.ReadGameFile("hs._dt");
    if (high == scores) {
      ++kept;
      EXPECT_EQ(unlocks, monk) << "the high score was kept, so must the Monk be";
    } else {
      EXPECT_EQ(high, freshScores);
      EXPECT_EQ(unlocks, fresh) << "ended in the ride: nothing of the level end";
    }
  }
  // A close in the level's last frame or later reaches the level end.
  EXPECT_GE(kept, 2);
}

}  // namespace
}  // namespace zwerk::test::replay
