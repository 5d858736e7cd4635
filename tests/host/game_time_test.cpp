// The game's own time: what a poll and a wait do to it, on every host.
#include "host/game_time.h"

#include <gtest/gtest.h>

namespace zwerk::host::game_time {
namespace {

constexpr Nanos kRefresh3 = retrace::RefreshStart(3);
constexpr Nanos kRetraceEnd = kRefresh3 + retrace::kRetraceInterval;

TEST(GameTimeTest, APollCostsItsStepAndAlwaysLeavesTheRetrace) {
  struct Case {
    Nanos at, cost, want;
  };
  const Case cases[] = {
      {kRefresh3, kPollCost, kRefresh3 + kPollCost},
      {kRefresh3, 0, kRetraceEnd},  // an infinitely fast machine still leaves it
      {kRefresh3 + 10, 5, kRetraceEnd},
      {kRetraceEnd - 1, 0, kRetraceEnd},
      {kRetraceEnd, 0, kRetraceEnd},  // outside the retrace a free poll is free
      {kRetraceEnd + 7, 3, kRetraceEnd + 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AfterPoll(c.at, c.cost), c.want) << c.at << " + " << c.cost;
    EXPECT_FALSE(retrace::InRetrace(AfterPoll(c.at, c.cost)));
  }
}

TEST(GameTimeTest, AWaitReadsItsDeadlineHoweverLateTheHostWoke) {
  EXPECT_EQ(AfterWait(100, 500), 500);
  EXPECT_EQ(AfterWait(700, 500), 700) << "a deadline already past moves nothing";
  // A key ends the wait when it came, inside the wait only.
  EXPECT_EQ(AfterWake(100, 500, 300), 300);
  EXPECT_EQ(AfterWake(100, 500, 50), 100) << "a key that came before the wait began";
  EXPECT_EQ(AfterWake(100, 500, 900), 500) << "a host that noticed the key late";
}

}  // namespace
}  // namespace zwerk::host::game_time
