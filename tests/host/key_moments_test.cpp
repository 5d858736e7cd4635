// The moments a real host stamps the player's keys with: each one where a
// replay of the recording takes the key at the same poll.
#include "host/key_moments.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zwerk::host {
namespace {

struct Step {
  enum { kLook, kWake } op;
  Nanos t;  // the game's time of the look, or when the wait began
  Nanos deadline = 0, woke = 0;
  std::optional<Nanos> want;  // what the look stamps, or where the wake leaves the game
};

TEST(KeyMomentsTest, KeysAreStampedWhereAReplayTakesThem) {
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"a look takes what came at its moment",
       {{Step::kLook, 10, 0, 0, 10}, {Step::kLook, 25, 0, 0, 25}}},
      {"a second look at the same moment leaves them for the next",
       {{Step::kLook, 10, 0, 0, 10},
        {Step::kLook, 10, 0, 0, std::nullopt},
        {Step::kLook, 11, 0, 0, 11}}},
      {"a key that ended a wait is stamped with the wake, not the later look",
       {{Step::kLook, 10, 0, 0, 10},
        {Step::kWake, 10, 24, 15, 15},
        {Step::kLook, 16, 0, 0, 15},
        {Step::kLook, 30, 0, 0, 30}}},
      {"a wake is never at or before the last look",
       {{Step::kLook, 10, 0, 0, 10}, {Step::kWake, 10, 24, 3, 11}, {Step::kLook, 12, 0, 0, 11}}},
      {"a wake past the deadline is at the deadline",
       {{Step::kLook, 10, 0, 0, 10}, {Step::kWake, 10, 24, 40, 24}, {Step::kLook, 25, 0, 0, 24}}},
      {"of two wakes before a look, the first holds the keys' moment",
       {{Step::kLook, 10, 0, 0, 10},
        {Step::kWake, 10, 24, 12, 12},
        {Step::kWake, 12, 24, 14, 14},
        {Step::kLook, 15, 0, 0, 12}}},
  };
  for (const auto& c : cases) {
    KeyMoments moments;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      if (s.op == Step::kLook)
        EXPECT_EQ(moments.Look(s.t), s.want) << c.what << ", step " << i;
      else
        EXPECT_EQ(moments.Woken(s.t, s.deadline, s.woke), s.want) << c.what << ", step " << i;
    }
  }
}

}  // namespace
}  // namespace zwerk::host
