// Help and story panels (closed by any key) and the pause box (only Space).
#include "screens/panels.h"

#include <gtest/gtest.h>

#include "device/key_string.h"
#include "tests/screens/screen_test_util.h"

namespace zwerk {
namespace {

using test::CellPixel;
using test::CellText;
using test::FrameAt;
using test::OnScreen;

// One table drives both panels through a function pointer, each with two different keys, arrows
// among them, as either panel must close on whatever comes first.
TEST(PanelsTest, HelpAndStoryShowTheirPanelUntilAnyKey) {
  struct Case {
    void (*show)(Game&);
    std::string_view title;
    std::string key;
  };
  const Case cases[] = {
      {ShowHelp, "║            Game Help            ║", keys::kEsc},
      {ShowHelp, "║            Game Help            ║", keys::kDown},
      {ShowStory, "║           The Story..           ║", "q"},
      {ShowStory, "║           The Story..           ║", keys::kLeft},
  };
  for (const Case& c : cases) {
    test::Rig rig;
    const auto shown = FrameAt(rig, 50);
    rig.Press(100, c.key);
    c.show(rig.game);
    // The only key comes at 100 ms, so an earlier return would mean that the panel did not wait
    // for it.
    EXPECT_GE(rig.device.Now(), test::Ms(100)) << c.title;
    EXPECT_EQ(rig.host.pendingKeys(), 0u);
    const Frame& f = **shown;
    EXPECT_EQ(CellText(f, 3, 3, 35), OnScreen(c.title));
    EXPECT_EQ(CellText(f, 2, 3, 35), OnScreen("╔═════════════════════════════════╗"));
    EXPECT_EQ(CellText(f, 18, 3, 35), OnScreen("╚═════════════════════════════════╝"));
    // The box covers rows 2 to 18 and columns 3 to 37. These samples lie just outside each side,
    // and the last one is the bottom right pixel of the 320 by 200 screen, so colour 9 must fill
    // everything around the box.
    EXPECT_EQ(CellPixel(f, 1, 1), 9);
    EXPECT_EQ(CellPixel(f, 2, 2), 9);
    EXPECT_EQ(CellPixel(f, 2, 38), 9);
    EXPECT_EQ(CellPixel(f, 19, 3), 9);
    EXPECT_EQ(f.At(319, 199), 9);
  }
}

TEST(PanelsTest, HelpShowsTheTrickKeysAsArrowGlyphs) {
  test::Rig rig;
  const auto shown = FrameAt(rig, 50);
  rig.Press(100, keys::kEnter);
  ShowHelp(rig.game);
  // Up is code 24, Down 25, Left 17 and Right 16.
  EXPECT_EQ(CellText(**shown, 5, 3, 35), "\xbaOllie                       \x18    \xba");
  EXPECT_EQ(CellText(**shown, 7, 3, 35), "\xbaKickflip                    \x18   \x19\xba");
  EXPECT_EQ(CellText(**shown, 11, 3, 35), "\xbaImpossible                  \x18   \x11\xba");
  EXPECT_EQ(CellText(**shown, 13, 3, 35), "\xbaShuv-It                     \x18   \x10\xba");
  EXPECT_EQ(CellText(**shown, 17, 3, 35), "\xbaQuit                        Esc  \xba");
}

TEST(PanelsTest, StoryText) {
  test::Rig rig;
  const auto shown = FrameAt(rig, 50);
  rig.Press(100, keys::kEnter);
  ShowStory(rig.game);
  EXPECT_EQ(CellText(**shown, 14, 3, 35), "\xba     Welcome to Zwerk Day!       \xba");
  // This sentence is exactly 33 characters long and fills the row from border to border.
  EXPECT_EQ(CellText(**shown, 17, 3, 35), "\xba(yOxEl is a REAL local sk8 group)\xba");
}

// PauseGame draws over whatever frame it finds, so the fixture paints the visible part in one
// colour. A cell that still has this colour was not touched.
class PauseTest : public ::testing::Test {
 protected:
  PauseTest() {
    Frame& f = rig.device.mutableFrame();
    std::fill_n(f.bytes.begin(), Frame::kVisibleBytes, kStreet);
  }
  static constexpr std::uint8_t kStreet = 40;
  test::Rig rig;
};

// Three other keys come before the look at 28 ms, which must still find the box. They are taken
// and dropped, so nothing is left in the queue once Space ends the pause.
TEST_F(PauseTest, OnlySpaceEndsThePause) {
  rig.Press(10, keys::kEsc);
  rig.Press(20, keys::kUp);
  rig.Press(25, "p");
  const auto paused = FrameAt(rig, 28);
  rig.Press(30, keys::kSpace);
  PauseGame(rig.game);
  EXPECT_GE(rig.device.Now(), test::Ms(30));
  EXPECT_EQ(rig.host.pendingKeys(), 0u);
  const Frame& f = **paused;
  EXPECT_EQ(CellText(f, 12, 17, 8), "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xbb");
  EXPECT_EQ(CellText(f, 13, 17, 8), "\xbaPAUSED\xba");
  EXPECT_EQ(CellText(f, 14, 17, 8), "\xc8\xcd\xcd\xcd\xcd\xcd\xcd\xbc");
  // The box spans columns 17 to 24, so 16 and 25 are its direct neighbours.
  EXPECT_EQ(CellPixel(f, 13, 16), kStreet) << "drawn over the frame, not on a cleared screen";
  EXPECT_EQ(CellPixel(f, 13, 25), kStreet);
}

// With the key there from time 0, the pause returns within 5 ms and the cell of the box's left
// border still has the street colour.
TEST_F(PauseTest, SpaceAlreadyWaitingEndsItBeforeTheBoxIsDrawn) {
  rig.Press(0, keys::kSpace);
  PauseGame(rig.game);
  EXPECT_LT(rig.device.Now(), test::Ms(5));
  EXPECT_EQ(CellPixel(rig.device.frame(), 13, 17), kStreet);
}

}  // namespace
}  // namespace zwerk
