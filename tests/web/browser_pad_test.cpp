// The browser's controllers in the shared mapping, and whether the game
// waits for a key, which the page's hint line shows.
#include "host/web/browser_pad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/web/key_wait.h"

namespace zwerk::web {
namespace {

using host::PadButton;

// Index -1 and 99 lie outside any real pad, so the lookup must answer them with nullopt, just as
// it does for the unlisted 4, 8 and 16.
TEST(BrowserPadTest, TheStandardMappingsButtonsAndAxes) {
  const std::pair<int, std::optional<PadButton>> buttons[] = {
      {0, PadButton::kA},      {1, PadButton::kB},   {2, PadButton::kX},     {3, PadButton::kY},
      {9, PadButton::kStart},  {12, PadButton::kUp}, {13, PadButton::kDown}, {14, PadButton::kLeft},
      {15, PadButton::kRight}, {4, std::nullopt},    {8, std::nullopt},      {16, std::nullopt},
      {-1, std::nullopt},      {99, std::nullopt},
  };
  for (const auto& [index, want] : buttons) EXPECT_EQ(StandardPadButton(index), want) << index;
  EXPECT_EQ(StandardPadAxis(0), host::PadAxis::kLeftX);
  EXPECT_EQ(StandardPadAxis(1), host::PadAxis::kLeftY);
  EXPECT_EQ(StandardPadAxis(2), std::nullopt) << "the right stick";
}

TEST(BrowserPadTest, AxisValuesOnTheSharedScale) {
  // Overshoot and non-finite input are separate cases: 3.0 is held to the full deflection, while
  // NaN and even minus infinity come out as 0, the stick at rest.
  const std::pair<double, int> cases[] = {
      {0.0, 0},
      {1.0, host::kPadAxisMax},
      {-1.0, -host::kPadAxisMax},
      {0.25, 8192},
      {3.0, host::kPadAxisMax},  // a pad that overshoots
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {-std::numeric_limits<double>::infinity(), 0},
  };
  for (const auto& [value, want] : cases) EXPECT_EQ(PadAxisValue(value), want) << value;
}

TEST(KeyWaitWatchTest, WaitsForInputWithoutASleepAreAWaitForAKey) {
  constexpr host::Nanos kMs = 1'000'000;
  KeyWaitWatch watch;
  EXPECT_FALSE(watch.waiting());
  EXPECT_EQ(watch.turnsAt(), std::nullopt) << "no wait yet";
  watch.InputWait(1000 * kMs);
  // One nanosecond short of the limit, measured from the first InputWait; the repeated call must
  // not restart the count.
  watch.InputWait(1000 * kMs + KeyWaitWatch::kAfter - 1);
  EXPECT_FALSE(watch.waiting()) << "not yet";
  // A host resting in the wait wakes for the line under the picture.
  EXPECT_EQ(watch.turnsAt(), 1000 * kMs + KeyWaitWatch::kAfter);
  // The limit itself counts: the watch turns exactly kAfter past the first wait, at the time
  // turnsAt() gave.
  watch.InputWait(1000 * kMs + KeyWaitWatch::kAfter);
  EXPECT_TRUE(watch.waiting());
  EXPECT_EQ(watch.turnsAt(), std::nullopt) << "turned";
  watch.Slept();
  EXPECT_FALSE(watch.waiting()) << "a ride sleeps through its frames";
  // Four seconds after the first wait began. If Slept() had kept that start, this call could
  // already count as a long wait, so the sleep must clear the start as well as the flag.
  watch.InputWait(5000 * kMs);
  EXPECT_FALSE(watch.waiting()) << "counted again from the sleep";
  watch.InputWait(5000 * kMs + KeyWaitWatch::kAfter);
  EXPECT_TRUE(watch.waiting());
}

}  // namespace
}  // namespace zwerk::web
