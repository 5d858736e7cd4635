// Bail: the blue frame, the panel until Space, one life and back to x = 1.
#include "run/bail.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "device/cp437.h"
#include "device/key_string.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

using test::Ms;

// Starts each test with a trick under way at x = 169 and values that are neither zero nor what a
// bail leaves behind. A field that Bail changes, or one it should have left alone, then shows up
// in a plain comparison afterwards.
class BailTest : public ::testing::Test {
 protected:
  BailTest() {
    s.lives = 3;
    s.skaterX = 169;
    s.skaterY = 135;
    s.shuvActive = 1;
    s.shuvCounter = 7;
    s.ollieCounter = 4;
    s.trickCooldown = 2;
    s.score = 1234;
    s.screenNumber = 2;
    s.level = 4;
    rig.device.LoadPicture("bg._dt");
  }

  bool AllVisiblePixelsAre(std::uint8_t colour) const {
    const auto& bytes = rig.device.frame().bytes;
    return std::all_of(bytes.begin(), bytes.begin() + Frame::kVisibleBytes,
                       [&](std::uint8_t b) { return b == colour; });
  }

  test::Rig rig;
  // Refers into rig, so rig has to be declared first: members are built in declaration order.
  GameState& s = rig.game.state;
};

TEST_F(BailTest, ASpaceAlreadyWaitingEndsItWithNoPanel) {
  // The byte just past the visible ones gets a colour other than 9, so a fill running one byte too
  // far would overwrite it.
  rig.device.mutableFrame().bytes[Frame::kVisibleBytes] = 77;
  rig.Press(0, keys::kSpace);
  Bail(rig.game);
  EXPECT_TRUE(AllVisiblePixelsAre(9));
  EXPECT_EQ(rig.device.frame().bytes[Frame::kVisibleBytes], 77) << "the fill stops at the frame";
  EXPECT_EQ(s.lives, 2);
  EXPECT_EQ(s.skaterX, 1);
}

TEST_F(BailTest, ShowsThePanelUntilSpaceAndDropsEveryOtherKey) {
  rig.Press(10, "a");
  rig.Press(20, keys::kUp);
  rig.Press(30, keys::kEsc);
  rig.Press(500, keys::kSpace);
  std::string panelSeen;
  // 400 ms lies after the three dropped keys and before Space at 500, so the panel is still up. It
  // has to be read from inside the wait, because Bail returns only once the Space has been taken.
  rig.host.At(Ms(400), [&](const Frame& frame, host::Nanos) {
    for (int row = 12; row <= 14; ++row) panelSeen += test::CellText(frame, row, 17, 9) + "\n";
  });
  Bail(rig.game);
  EXPECT_EQ(panelSeen, Utf8ToCp437("╔═══════╗") + "\n" + Utf8ToCp437("║BAILED!║") + "\n" +
                           Utf8ToCp437("╚═══════╝") + "\n");
  EXPECT_EQ(rig.device.PollKey(), "") << "the keys pressed during the bail were used up";
  EXPECT_GE(rig.device.Now(), Ms(500));
  // Opposite corners of the 320 by 200 picture.
  EXPECT_EQ(rig.device.frame().At(0, 0), 9);
  EXPECT_EQ(rig.device.frame().At(319, 199), 9);
  EXPECT_EQ(s.lives, 2);
  EXPECT_EQ(s.skaterX, 1);
}

TEST_F(BailTest, LeavesTheHeightTheTrickAndTheScoreAlone) {
  rig.Press(0, keys::kSpace);
  Bail(rig.game);
  EXPECT_EQ(s.skaterY, 135);
  EXPECT_EQ(s.shuvActive, 1);
  EXPECT_EQ(s.shuvCounter, 7);
  EXPECT_EQ(s.ollieCounter, 4);
  EXPECT_EQ(s.trickCooldown, 2);
  EXPECT_EQ(s.score, 1234);
  EXPECT_EQ(s.screenNumber, 2);
  EXPECT_EQ(s.level, 4);
}

}  // namespace
}  // namespace zwerk
