// The closing picture: its own colours, any key, the normal end.
#include "screens/exit_screen.h"

#include <gtest/gtest.h>

#include "device/key_string.h"
#include "tests/screens/screen_test_util.h"

namespace zwerk {
namespace {

using test::ExitStatusOf;
using test::FixturePictureColour;
using test::FrameAt;

// Shows the closing picture on a simulated clock and checks how the program ends: status 0 after a
// key of any kind tried here, no end at all without one. The frame is sampled at 50, ahead of the
// key at 100, so it shows the picture while the screen is still waiting.
TEST(ExitScreenTest, AnyKeyEndsTheProgramNormally) {
  for (const std::string& key : {keys::kEsc, keys::kUp, std::string("x")}) {
    test::Rig rig;
    const auto shown = FrameAt(rig, 50);
    rig.Press(100, key);
    EXPECT_EQ(ExitStatusOf([&] { ExitScreen(rig.game); }), 0);
    EXPECT_GE(rig.device.Now(), test::Ms(100));
    EXPECT_EQ((*shown)->At(0, 0), FixturePictureColour("endl._dt"));
    EXPECT_EQ((*shown)->At(319, 199), FixturePictureColour("endl._dt"));
    // The fixture palette bytes run 0, 1, 2, ...: entry 1 is (3, 4, 5).
    EXPECT_EQ((*shown)->palette[1], (Rgb6{3, 4, 5}));
  }
}

TEST(ExitScreenTest, WithoutAKeyThePictureStays) {
  test::Rig rig;
  // No key is queued, so the host has to break off the wait; kStoppedStatus shows that the screen
  // did not end by itself.
  rig.host.StopAt(test::Ms(60'000));
  EXPECT_EQ(ExitStatusOf([&] { ExitScreen(rig.game); }), HeadlessHost::kStoppedStatus);
  EXPECT_EQ(rig.device.frame().At(160, 100), FixturePictureColour("endl._dt"));
}

}  // namespace
}  // namespace zwerk
