// The speed panel: its limits, Enter as the only way out, the value kept.
#include "screens/choose_speed.h"

#include <gtest/gtest.h>

#include "device/key_string.h"
#include "tests/screens/screen_test_util.h"

namespace zwerk {
namespace {

using test::CellText;
using test::FrameAt;
using test::OnScreen;

// Runs the speed panel on queued keys and checks both the number shown and the gameSpeed left
// behind. ChooseSpeed returns only on Enter, so keys and frame samples must be queued before the
// call, with an Enter last. The start-up defaults set the speed to 1.
class ChooseSpeedTest : public ::testing::Test {
 protected:
  ChooseSpeedTest() { test::SetStartUpDefaults(rig.game.state); }
  test::Rig rig;
};

TEST_F(ChooseSpeedTest, ArrowsStopAtOneAndThreeAndOnlyEnterLeaves) {
  const auto first = FrameAt(rig, 5);
  rig.Press(10, keys::kRight);  // already the slowest
  const auto atSlowest = FrameAt(rig, 15);
  // Left raises the value: 1 to 2, 2 to 3, then it stays at 3. The later Right brings it down to
  // 2.
  for (int t : {20, 30, 40}) rig.Press(t, keys::kLeft);  // the third is past the fastest
  const auto atFastest = FrameAt(rig, 45);
  rig.Press(50, keys::kEsc);
  rig.Press(55, " ");
  rig.Press(60, keys::kRight);
  rig.Press(70, keys::kEnter);

  ChooseSpeed(rig.game);

  EXPECT_EQ(CellText(**first, 15, 18, 3), " 1 ");
  EXPECT_EQ(CellText(**atSlowest, 15, 18, 3), " 1 ");
  EXPECT_EQ(CellText(**atFastest, 15, 18, 3), " 3 ");
  EXPECT_EQ(rig.game.state.gameSpeed, 2)
      << "Esc and Space did not leave: the Right after them counted";
  EXPECT_GE(rig.device.Now(), test::Ms(70));
}

TEST_F(ChooseSpeedTest, PanelOnBlueWithTheValueInTheMiddleOfItsCell) {
  const auto shown = FrameAt(rig, 5);
  rig.Press(10, keys::kEnter);
  ChooseSpeed(rig.game);
  const Frame& f = **shown;
  EXPECT_EQ(f.At(0, 0), 9);
  EXPECT_EQ(f.At(319, 199), 9);
  // With cells of 8 by 8 pixels, this is the first pixel of row 2, column 3.
  EXPECT_EQ(f.At(16, 8), 0) << "text cells are opaque";
  EXPECT_EQ(CellText(f, 3, 3, 35), OnScreen("║           Game Speed            ║"));
  // The number is printed with a blank on each side from column 18, which puts the digit at 19,
  // midway between the bars at 16 and 22.
  EXPECT_EQ(CellText(f, 15, 3, 35), "\xba            \xba  1  \xba              \xba");
  EXPECT_EQ(CellText(f, 18, 3, 35), OnScreen("╚═════════════════════════════════╝"));
}

TEST_F(ChooseSpeedTest, NextRunStartsFromTheLastChoice) {
  rig.Press(10, keys::kLeft);
  rig.Press(20, keys::kLeft);
  rig.Press(30, keys::kEnter);
  ChooseSpeed(rig.game);
  // The clock runs on from the first call, which ended at 30, so these times must be later.
  const auto again = FrameAt(rig, 40);
  rig.Press(50, keys::kEnter);
  ChooseSpeed(rig.game);
  EXPECT_EQ(CellText(**again, 15, 18, 3), " 3 ");
  EXPECT_EQ(rig.game.state.gameSpeed, 3);
}

}  // namespace
}  // namespace zwerk
