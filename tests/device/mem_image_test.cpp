// Loading memory-image pictures and sprite files into the frame and slots.
#include "device/mem_image.h"

#include <gtest/gtest.h>

#include "device/device.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

using test::ExitStatusOf;
using test::Ms;

std::vector<std::uint8_t> Filled(std::size_t n, std::uint8_t v) {
  return std::vector<std::uint8_t>(n, v);
}

// A fatal error shows its message until a key is pressed, so Enter is set for 5 s. Without it the
// calls that are expected to fail would go on waiting and not end with status 255. Tests that
// build a device of their own must press a key on its host too.
class MemImageTest : public ::testing::Test {
 protected:
  MemImageTest() : device(host, dir.path()) { host.Press(Ms(5000), "\r"); }
  // The fill covers the whole buffer, also the bytes past the 64,000 visible ones, so a stray
  // write shows up there as well.
  void Mark(std::uint8_t v) { device.mutableFrame().bytes.fill(v); }
  std::uint8_t Byte(int i) const { return device.frame().bytes[static_cast<std::size_t>(i)]; }
  test::TempDir dir;
  HeadlessHost host;
  Device device;
};

TEST_F(MemImageTest, PicturesWithAPaletteFillTheFrameAndThePaletteBytes) {
  auto pixels = Filled(64000, 12);
  std::vector<std::uint8_t> palette(768);
  // The values stay below 64 and so fit the six bits of a palette component. As 61 is no multiple
  // of 3, a palette read out of step would not match.
  for (int i = 0; i < 768; ++i)
    palette[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 61);
  const auto file = EncodePalettePicture(std::span<const std::uint8_t, 64000>(pixels.data(), 64000),
                                         std::span<const std::uint8_t, 768>(palette.data(), 768));
  // The header is the magic byte and three words, low byte first: segment 0xA000, address 0 and
  // length 0xFD00, which is 64,768 or 64,000 pixels plus 768 palette bytes.
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 7),
            (std::vector<std::uint8_t>{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFD}));
  dir.Write("qel._dt", file);
  Mark(99);
  device.LoadPictureWithPalette("qel._dt");
  EXPECT_EQ(Byte(0), 12);
  EXPECT_EQ(Byte(63999), 12);
  EXPECT_EQ(Byte(64000), 0);
  EXPECT_EQ(Byte(64767), 767 % 61);
  EXPECT_EQ(Byte(64768), 99) << "past the palette nothing is written";
  // Entry 1 is made of palette bytes 3, 4 and 5. The load has to set the palette in use as well as
  // the frame bytes.
  EXPECT_EQ(device.frame().palette[1], (Rgb6{3, 4, 5}));

  // A plain picture afterwards keeps the palette and the unseen bytes.
  auto plain = Filled(64000, 7);
  dir.Write("bg._dt",
            EncodePlainPicture(std::span<const std::uint8_t, 64000>(plain.data(), 64000)));
  device.LoadPicture("bg._dt");
  EXPECT_EQ(Byte(100), 7);
  EXPECT_EQ(Byte(64767), 767 % 61);
  EXPECT_EQ(device.frame().palette[1], (Rgb6{3, 4, 5}));
}

TEST_F(MemImageTest, PlainPicturesGoToTheFrameStartWhateverTheHeaderSays) {
  dir.Write("mm._dt", EncodeMemImage({0x1234, 0x0500, 3}, std::vector<std::uint8_t>{1, 2, 3}));
  Mark(50);
  device.LoadPicture("mm._dt");
  EXPECT_EQ(Byte(0), 1);
  EXPECT_EQ(Byte(2), 3);
  EXPECT_EQ(Byte(3), 50) << "a short picture leaves the rest of the frame";
  // This is where the header's address would have put the data.
  EXPECT_EQ(Byte(0x500), 50);
}

TEST_F(MemImageTest, BadFilesAreFatal) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
    // How many of the file's pixels are in the frame when the load fails. Data is placed as far as
    // it goes, and the missing rest is an error only then.
    int firstBytesPlaced;
  };
  // A sound file of 7 header bytes and 10 pixels. The last case keeps 7 + 6 bytes of it, so six
  // pixels land and four are missing. The first case has only six bytes and fails before any
  // pixel.
  auto header = EncodeMemImage({0xA000, 0, 10}, Filled(10, 4));
  const Case cases[] = {
      {"short header", {0xFD, 0, 0xA0, 0, 0, 10}, "Bad file mode", 0},
      {"wrong magic",
       {0xFE, 0, 0xA0, 0, 0, 10, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
       "Bad file mode",
       0},
      {"cut short", std::vector<std::uint8_t>(header.begin(), header.begin() + 7 + 6),
       "Bad file mode", 6},
  };
  for (const Case& c : cases) {
    test::TempDir d;
    HeadlessHost h;
    Device dev(h, d.path());
    h.Press(Ms(1000), "\r");
    d.Write("el._dt", c.bytes);
    dev.mutableFrame().bytes.fill(50);
    EXPECT_EQ(ExitStatusOf([&] { dev.LoadPicture("el._dt"); }), 255) << c.what;
    // Frame offset 0 is on text row 1; the message goes below it.
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(dev.frame().bytes[static_cast<std::size_t>(i)], i < c.firstBytesPlaced ? 4 : 50)
          << c.what << " byte " << i;
    EXPECT_EQ(test::CellText(dev.frame(), 2, 1, 13, 7), c.message) << c.what;
  }
}

TEST_F(MemImageTest, MissingFileIsFatal) {
  EXPECT_EQ(ExitStatusOf([&] { device.LoadPicture("nothere._dt"); }), 255);
  EXPECT_EQ(test::CellText(device.frame(), 2, 1, 14, 7), "File not found");
}

TEST_F(MemImageTest, ZeroLengthLoadsNothing) {
  dir.Write("ta._dt", EncodeMemImage({0xA000, 0, 0}, {}));
  Mark(50);
  device.LoadPicture("ta._dt");
  EXPECT_EQ(Byte(0), 50);
}

TEST_F(MemImageTest, HeaderPlacedLoadsMayOnlyWriteTheFrame) {
  struct Case {
    std::uint16_t segment, address, length;
  };
  // The palette load does follow the header, unlike LoadPicture. The first case names another
  // segment. The second starts inside the frame's segment, but 0xFFFE + 4 is 0x10002, two bytes
  // past its end, and it is refused whole and not wrapped to offset 0.
  for (const Case c : {Case{0xB800, 0, 4}, Case{0xA000, 0xFFFE, 4}}) {
    test::TempDir d;
    HeadlessHost h;
    Device dev(h, d.path());
    h.Press(Ms(1000), "\r");
    d.Write("vy._dt", EncodeMemImage({c.segment, c.address, c.length}, Filled(c.length, 9)));
    dev.mutableFrame().bytes.fill(50);
    EXPECT_EQ(ExitStatusOf([&] { dev.LoadPictureWithPalette("vy._dt"); }), 255) << c.segment;
    EXPECT_EQ(dev.frame().bytes[0], 50) << "nothing lands at the frame start instead";
    EXPECT_EQ(dev.frame().bytes[65535], 50);
  }
}

TEST_F(MemImageTest, SpriteRecordLayout) {
  std::vector<std::uint8_t> px(40);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i + 1);
  dir.Write("TEN.PUT", EncodeSpriteFile(10, 4, px));
  // Slots are sized in words: 30 words are 60 bytes, and the record needs 4 for its two size words
  // and 40 for the pixels.
  SpriteSlot slot(30);
  device.LoadSprite("TEN.PUT", slot);
  // The first word holds the width in bits, 10 pixels times 8, and the second the height in rows.
  EXPECT_EQ(slot.Word(0), 80);
  EXPECT_EQ(slot.Word(1), 4);
  EXPECT_EQ(slot.Pixels().size(), 40u);
  device.DrawSprite(slot, 0, 0, DrawAction::kCopy);
  EXPECT_EQ(device.frame().At(0, 0), 1);
  // Pixels run row by row, so (9, 3) is index 3 * 10 + 9 = 39, which holds 40.
  EXPECT_EQ(device.frame().At(9, 3), 40);
  EXPECT_EQ(device.frame().At(10, 0), 0);
  EXPECT_EQ(device.frame().At(0, 4), 0);
}

TEST_F(MemImageTest, ASpriteLargerThanItsSlotIsRefusedBeforeAnythingIsWritten) {
  dir.Write("BIG.PUT", EncodeSpriteFile(10, 10, Filled(100, 3)));
  SpriteSlot slot(20);  // 40 bytes, the record needs 104
  EXPECT_EQ(ExitStatusOf([&] { device.LoadSprite("BIG.PUT", slot); }), 255);
  // The size is checked before the slot is touched, so a refused sprite leaves no part of itself
  // behind.
  for (std::uint8_t b : slot.Bytes()) EXPECT_EQ(b, 0);
  EXPECT_EQ(test::CellText(device.frame(), 2, 1, 34, 7), "Sprite file too large for its slot");
}

// A record that loads but cannot be drawn (wider than the frame) is reported
// with the file it came from.
TEST_F(MemImageTest, ASpriteThatCannotBeDrawnNamesItsFile) {
  dir.Write("WIDE.PUT", EncodeSpriteFile(321, 1, Filled(321, 4)));
  // The record takes 4 + 321 bytes and the slot has 800, so loading succeeds. The width matters
  // only when the sprite is drawn, and by then the slot has to know its file's name.
  SpriteSlot slot(400);
  device.LoadSprite("WIDE.PUT", slot);
  EXPECT_EQ(ExitStatusOf([&] { device.DrawSprite(slot, 0, 0, DrawAction::kCopy); }), 255);
  // The message is 57 characters long and wraps after column 40, so it is read from the text of
  // the whole screen, starting at row 2, offset 40.
  EXPECT_EQ(test::ScreenText(device.frame(), 7).substr(40, 57),
            "Illegal function call: sprite WIDE.PUT outside the screen");
}

}  // namespace
}  // namespace zwerk
