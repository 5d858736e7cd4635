// The browser's controllers in the shared mapping.
#include "host/web/browser_pad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zwerk::web {
namespace {

using host::PadButton;

TEST(BrowserPadTest, TheStandardMappingsButtonsAndAxes) {
  // Unmapped buttons such as 4, 8 and 16 and indices outside the table, -1 and 99, must both give
  // an empty result, so a caller can pass on any index.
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
  // Finite values past the ends are cut to full deflection, but an infinity counts as no reading
  // and gives 0. NaN needs a rule of its own, since it compares false with every bound and would
  // slip through a clamp made of comparisons.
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

}  // namespace
}  // namespace zwerk::web
