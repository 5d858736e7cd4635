// Whether the game waits for a key, which the page's hint line and the
// window's title say.
#include "host/key_wait.h"

#include <gtest/gtest.h>

namespace zwerk::host {
namespace {

TEST(KeyWaitWatchTest, WaitsForInputWithoutASleepAreAWaitForAKey) {
  constexpr host::Nanos kMs = 1'000'000;
  KeyWaitWatch watch;
  EXPECT_FALSE(watch.waiting());
  EXPECT_EQ(watch.turnsAt(), std::nullopt) << "no wait yet";
  watch.InputWait(1000 * kMs);
  watch.InputWait(1000 * kMs + KeyWaitWatch::kAfter - 1);
  EXPECT_FALSE(watch.waiting()) << "not yet";
  // A host resting in the wait wakes for the line under the picture.
  EXPECT_EQ(watch.turnsAt(), 1000 * kMs + KeyWaitWatch::kAfter);
  watch.InputWait(1000 * kMs + KeyWaitWatch::kAfter);
  EXPECT_TRUE(watch.waiting());
  EXPECT_EQ(watch.turnsAt(), std::nullopt) << "turned";
  watch.Slept();
  EXPECT_FALSE(watch.waiting()) << "a ride sleeps through its frames";
  watch.InputWait(5000 * kMs);
  EXPECT_FALSE(watch.waiting()) << "counted again from the sleep";
  watch.InputWait(5000 * kMs + KeyWaitWatch::kAfter);
  EXPECT_TRUE(watch.waiting());
}

}  // namespace
}  // namespace zwerk::host
