// Text printing, rectangles, sprites, palette and display modes.
#include <gtest/gtest.h>

#include "device/device.h"
#include "device/mem_image.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

using test::CellChar;
using test::CellText;
using test::ExitStatusOf;

// Each test starts in mode 13 with an empty frame of 320 by 200 pixels, which holds 25 rows and 40
// columns of 8 by 8 text cells. As the mode is already set, setting 13 again counts as no change.
// No key is scheduled here, so a test that expects a fatal error must press one itself or stop the
// host.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : device(host, dir.path()) { device.SetDisplayMode(13); }

  // Every pixel of a cell is colour 0: an opaque blank text box.
  bool CellIsBlankBox(int row, int column) const {
    // Rows and columns count from 1 and pixels from 0: cell (5, 16) covers x 120 to 127 and y 32
    // to 39.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (device.frame().At(8 * (column - 1) + x, 8 * (row - 1) + y) != 0) return false;
    return true;
  }
  // The bytes from 64,000 on are left alone, so tests can set marks there.
  void FillVisible(std::uint8_t colour) {
    std::fill_n(device.mutableFrame().bytes.begin(), Frame::kVisibleBytes, colour);
  }
  // Builds a slot straight from an encoded sprite, without a file on disk or LoadSprite, so the
  // drawing tests depend on drawing alone.
  SpriteSlot Sprite(int w, int h, std::uint8_t colour) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h), colour);
    const auto file = EncodeSpriteFile(w, h, px);
    // Words needed, rounded up. The 7 header bytes are counted although they are not copied, so
    // the record fits with room to spare.
    SpriteSlot slot(file.size() / 2 + 1);
    std::copy(file.begin() + 7, file.end(), slot.Bytes().begin());
    return slot;
  }

  test::TempDir dir;
  HeadlessHost host;
  Device device;
};

TEST_F(ScreenTest, ScoreLabelAndNumberFollowThePrintZones) {
  // The label fills columns 3 to 8 and the step to the next zone blanks 9 to 14. The number starts
  // at 15 with its sign position, has its digits in 16 to 18 and ends with a space in 19. Column
  // 20 is the first one not printed.
  FillVisible(44);
  device.SetTextColour(2);
  device.SetTextCursor(5, 3);
  device.PrintToNextZone("SCORE:");
  device.PrintNumberLine(450);
  EXPECT_EQ(CellText(device.frame(), 5, 3, 6), "SCORE:");
  for (int column : {9, 10, 11, 12, 13, 14, 15, 19})
    EXPECT_TRUE(CellIsBlankBox(5, column)) << column;
  EXPECT_EQ(CellText(device.frame(), 5, 16, 3), "450");
  EXPECT_EQ(device.frame().At(8 * 19, 8 * 4), 44) << "column 20 keeps the picture";
  EXPECT_EQ(device.textRow(), 6);
  EXPECT_EQ(device.textColumn(), 1);
}

TEST_F(ScreenTest, ZoneStepFromColumnFifteenOrLaterEndsTheLine) {
  // The text ends in column 30. No further zone starts on this row, so the step goes to column 1
  // of the next one.
  device.SetTextCursor(3, 29);
  device.PrintToNextZone("AB");
  EXPECT_EQ(device.textRow(), 4);
  EXPECT_EQ(device.textColumn(), 1);
}

TEST_F(ScreenTest, NegativeNumberTakesTheSignPosition) {
  device.SetTextColour(2);
  device.SetTextCursor(1, 1);
  device.PrintNumberLine(-12);
  device.SetTextCursor(2, 1);
  device.PrintNumberLine(12);
  EXPECT_EQ(CellText(device.frame(), 1, 1, 4), "-12 ");
  EXPECT_EQ(CellText(device.frame(), 2, 1, 4), " 12 ");
}

TEST_F(ScreenTest, TextCellsAreOpaqueOverAPicture) {
  FillVisible(44);
  device.SetTextColour(2);
  device.SetTextCursor(9, 17);
  // Only the glyph's own pixels take the text colour. The rest of the cell becomes 0, which is how
  // the picture below disappears.
  device.PrintLine("\x10");
  EXPECT_EQ(CellChar(device.frame(), 9, 17), '\x10');
  device.SetTextCursor(9, 17);
  device.PrintLine(" ");
  EXPECT_TRUE(CellIsBlankBox(9, 17)) << "a space erases to colour 0, not to the picture";
}

TEST_F(ScreenTest, CursorAfterLongTextAndLineEnd) {
  device.SetTextCursor(4, 3);
  // From column 3, 35 characters end in column 37. They fit the row, so the text itself does not
  // wrap and only the zone step or the line end moves the cursor down.
  device.PrintToNextZone(std::string(35, 'x'));
  EXPECT_EQ(device.textRow(), 5) << "from column 38 the zone step ends the line";
  device.SetTextCursor(4, 3);
  device.PrintLine(std::string(35, 'x'));
  EXPECT_EQ(device.textRow(), 5);
  EXPECT_EQ(device.textColumn(), 1);
}

TEST_F(ScreenTest, ItemThatDoesNotFitStartsOnTheNextRow) {
  device.SetTextColour(2);
  device.SetTextCursor(2, 35);
  device.PrintLine("TOOLONG");  // 7 > 41 - 35
  EXPECT_EQ(CellText(device.frame(), 3, 1, 7), "TOOLONG");
  device.SetTextCursor(5, 1);
  // Forty characters fill row 5, the other five go to row 6, and the line end leaves the cursor on
  // row 7.
  device.PrintLine(std::string(45, 'Q'));  // from column 1 it simply runs on
  EXPECT_EQ(CellText(device.frame(), 6, 1, 5), "QQQQQ");
  EXPECT_EQ(device.textRow(), 7);
}

TEST_F(ScreenTest, EndingALineOnRow24ScrollsTheWindowButNotRow25) {
  device.SetTextColour(2);
  // This text shows the scroll: it has to move from row 2 to row 1 when the line on row 25 ends.
  // The rows above 25 move up, row 24 comes in blank and takes the cursor, and row 25 stays as
  // printed.
  device.SetTextCursor(2, 1);
  device.PrintLine("UP");
  device.SetTextCursor(25, 1);
  device.PrintLine("BOTTOM");
  EXPECT_EQ(device.textRow(), 24);
  EXPECT_EQ(CellText(device.frame(), 1, 1, 2), "UP");
  EXPECT_EQ(CellText(device.frame(), 25, 1, 6), "BOTTOM");
  EXPECT_TRUE(CellIsBlankBox(24, 1));
}

TEST_F(ScreenTest, CursorOutsideTheGridIsFatal) {
  host.Press(test::Ms(2000), "\r");
  EXPECT_EQ(ExitStatusOf([&] { device.SetTextCursor(26, 1); }), 255);
  // The only key was used up by the first fatal error. Without a stop time this second one would
  // wait for ever.
  host.StopAt(host.Now() + test::Ms(60000));
  EXPECT_EQ(ExitStatusOf([&] { device.SetTextCursor(1, 41); }), HeadlessHost::kStoppedStatus)
      << "with no key left the fatal error keeps waiting";
}

TEST_F(ScreenTest, FillOfTheWholeScreenIsClippedToTheVisibleFrame) {
  // These bytes lie just past the picture and at the very end of the buffer. Pixel (0, 200) would
  // be byte 200 * 320 = 64,000, so a fill that is not clipped at the bottom would overwrite the
  // first of them.
  device.mutableFrame().bytes[64000] = 77;
  device.mutableFrame().bytes[65535] = 78;
  // The corners may come in either order, and both belong to the rectangle. Here (320, 200) is one
  // past the last pixel each way.
  device.FillRect(320, 200, 0, 0, 9);
  for (int i = 0; i < Frame::kVisibleBytes; ++i) ASSERT_EQ(device.frame().bytes[i], 9) << i;
  EXPECT_EQ(device.frame().bytes[64000], 77);
  EXPECT_EQ(device.frame().bytes[65535], 78);
  device.FillRect(-10, -10, -1, -1, 3);  // wholly outside
  EXPECT_EQ(device.frame().At(0, 0), 9);
}

TEST_F(ScreenTest, CopyReplacesEveryPixelAndXorTwiceRestores) {
  FillVisible(44);
  const SpriteSlot black = Sprite(3, 2, 0);
  device.DrawSprite(black, 10, 10, DrawAction::kCopy);
  EXPECT_EQ(device.frame().At(10, 10), 0);
  EXPECT_EQ(device.frame().At(12, 11), 0);
  EXPECT_EQ(device.frame().At(13, 11), 44);

  device.DrawSprite(black, 20, 20, DrawAction::kXor);
  EXPECT_EQ(device.frame().At(20, 20), 44) << "xor with 0 leaves the frame alone";
  const SpriteSlot mark = Sprite(3, 2, 5);
  device.DrawSprite(mark, 20, 20, DrawAction::kXor);
  // 44 ^ 5 is 41. A second xor with the same sprite brings 44 back, so a sprite can be removed
  // without saving what was under it.
  EXPECT_EQ(device.frame().At(21, 21), 44 ^ 5);
  device.DrawSprite(mark, 20, 20, DrawAction::kXor);
  EXPECT_EQ(device.frame().At(21, 21), 44);
}

TEST_F(ScreenTest, SpriteMustLieWhollyInsideTheFrame) {
  const SpriteSlot wide = Sprite(10, 4, 6);
  device.DrawSprite(wide, 310, 196, DrawAction::kCopy);  // ends exactly at x 319, y 199
  EXPECT_EQ(device.frame().At(319, 199), 6);

  struct Case {
    int x, y;
  };
  // Each case is one pixel over a different edge: right, bottom, left, top. A rectangle is clipped
  // there, but a sprite is refused as a whole.
  for (const Case c : {Case{311, 0}, Case{0, 197}, Case{-1, 0}, Case{0, -1}}) {
    test::TempDir d;
    HeadlessHost h;
    Device dev(h, d.path());
    h.Press(test::Ms(1000), "x");
    EXPECT_EQ(ExitStatusOf([&] { dev.DrawSprite(wide, c.x, c.y, DrawAction::kCopy); }), 255)
        << c.x << "," << c.y;
    // A coordinate of -1 is raised to 0, so the probe stays inside the frame and hits a pixel that
    // a clipped drawing would have set.
    EXPECT_EQ(dev.frame().At(std::max(c.x, 0), std::max(c.y, 0)), 0) << "nothing of it is drawn";
  }
}

TEST_F(ScreenTest, ClearBlanksOnlyTheVisibleFrameAndHomesTheCursor) {
  FillVisible(44);
  device.mutableFrame().bytes[64000] = 77;
  device.mutableFrame().palette[3] = {1, 2, 3};
  device.SetTextColour(2);
  device.SetTextCursor(7, 7);
  // Clearing is weaker than a mode change: palette, text colour and unseen bytes survive it.
  device.ClearScreen();
  EXPECT_EQ(device.frame().At(0, 0), 0);
  EXPECT_EQ(device.frame().At(319, 199), 0);
  EXPECT_EQ(device.frame().bytes[64000], 77);
  EXPECT_EQ(device.frame().palette[3], (Rgb6{1, 2, 3}));
  EXPECT_EQ(device.textColour(), 2);
  EXPECT_EQ(device.textRow(), 1);
  EXPECT_EQ(device.textColumn(), 1);
}

TEST_F(ScreenTest, DisplayModeChangesResetOnlyWhenTheModeChanges) {
  FillVisible(44);
  device.mutableFrame().palette[3] = {1, 2, 3};
  device.SetTextColour(2);
  device.SetTextCursor(7, 7);
  device.SetDisplayMode(13);
  EXPECT_EQ(device.frame().At(5, 5), 44);
  EXPECT_EQ(device.frame().palette[3], (Rgb6{1, 2, 3}));
  EXPECT_EQ(device.textColumn(), 7);

  // Going to another mode and back is a real change each time, so picture, palette, cursor and
  // text colour return to their defaults.
  device.SetDisplayMode(7);
  device.SetDisplayMode(13);
  EXPECT_EQ(device.frame().At(5, 5), 0);
  EXPECT_EQ(device.frame().palette, DefaultPalette());
  EXPECT_EQ(device.textRow(), 1);
  EXPECT_EQ(device.textColumn(), 1);
  EXPECT_EQ(device.textColour(), 15);
}

TEST_F(ScreenTest, PaletteComesFromFrameBytesAfterTheVisiblePicture) {
  auto& bytes = device.mutableFrame().bytes;
  for (int i = 0; i < 768; ++i)
    bytes[static_cast<std::size_t>(64000 + i)] = static_cast<std::uint8_t>(i * 7);
  device.SetPaletteFromFrame();
  EXPECT_EQ(device.frame().palette[0], (Rgb6{0, 7, 14}));
  // The last byte is 767 * 7 = 5369, stored as 249, and its low six bits give 57.
  EXPECT_EQ(device.frame().palette[255].b, (767 * 7 % 256) & 63) << "only the low 6 bits count";
  EXPECT_EQ(device.ReadFrameByte(64001), 7);
}

TEST(DefaultPaletteTest, FollowsTheModeRule) {
  const Palette& p = DefaultPalette();
  struct Case {
    int index;
    Rgb6 colour;
  };
  const Case cases[] = {
      {0, {0, 0, 0}},     {2, {0, 42, 0}},   {6, {42, 21, 0}},    {9, {21, 21, 63}},
      {15, {63, 63, 63}}, {16, {0, 0, 0}},   {23, {24, 24, 24}},  {31, {63, 63, 63}},
      {32, {0, 0, 63}},   {36, {63, 0, 63}}, {40, {63, 0, 0}},    {44, {63, 63, 0}},
      {48, {0, 63, 0}},   {52, {0, 63, 63}}, {55, {0, 16, 63}},   {56, {31, 31, 63}},
      {104, {0, 0, 28}},  {176, {0, 0, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},
      {255, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(p[static_cast<std::size_t>(c.index)], c.colour) << c.index;
  EXPECT_EQ(Expand6To8(63), 255);
  // The six-bit range is stretched over all of 0 to 255, so 42 gives 42 * 255 / 63 = 170. A plain
  // shift by two would give 168, and 63 would stop at 252.
  EXPECT_EQ(Expand6To8(42), 170);
  EXPECT_EQ(Expand6To8(0), 0);
}

}  // namespace
}  // namespace zwerk
