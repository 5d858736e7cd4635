// The desktop icons: their sizes, their shape, and that they are the game's own art.
#include "tools/art/icons.h"

#include <gtest/gtest.h>
#include <png.h>

#include <set>
#include <tuple>

#include "device/palette.h"
#include "tests/support/test_support.h"
#include "tools/art/pictures.h"

namespace zwerk::art::test {
namespace {

using Rgb = std::tuple<int, int, int>;

// The static local is built on the first call and lives until the program ends, so the tests share
// one BuildIcons result and the references that OfSize hands out stay valid.
const std::vector<Icon>& Icons() {
  static const std::vector<Icon> icons = BuildIcons();
  return icons;
}

// Searches in list order. A size that was not built throws, which GoogleTest reports as a failure
// of the calling test, so callers need no null check.
const Icon& OfSize(int size) {
  for (const Icon& icon : Icons())
    if (icon.size == size) return icon;
  throw std::logic_error("no icon of size " + std::to_string(size));
}

// Pixels are stored row by row, four bytes each: in the 64-pixel icon, (3, 2) starts at byte (2 *
// 64 + 3) * 4 = 524. Alpha is left out, so a transparent pixel still yields its stored colour.
Rgb ColourAt(const Icon& icon, int x, int y) {
  const std::uint8_t* p = &icon.rgba[static_cast<std::size_t>((y * icon.size + x) * 4)];
  return {p[0], p[1], p[2]};
}
// Alpha is the fourth byte of the pixel: (3, 2) in the 64-pixel icon reads byte 527.
int AlphaAt(const Icon& icon, int x, int y) {
  return icon.rgba[static_cast<std::size_t>((y * icon.size + x) * 4 + 3)];
}

TEST(Icons, EverySizeARoundedSquare) {
  // This has to stop the test on a mismatch, because the loop indexes kIconSizes with the same i.
  ASSERT_EQ(Icons().size(), std::size(kIconSizes));
  for (std::size_t i = 0; i < Icons().size(); ++i) {
    const Icon& icon = Icons()[i];
    const int n = icon.size, mid = n / 2;
    SCOPED_TRACE(n);
    EXPECT_EQ(n, kIconSizes[i]);
    // AlphaAt does no range check of its own, so the buffer must be known to hold n * n pixels
    // before any is read.
    ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(n * n * 4));
    // Clear corners together with opaque edge midpoints mean that the shape is rounded yet still
    // reaches all four sides of the square.
    for (const auto& [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
      EXPECT_EQ(AlphaAt(icon, x, y), 0) << "corner " << x << "," << y;
    for (const auto& [x, y] : {std::pair{mid, mid}, {mid, 0}, {0, mid}, {mid, n - 1}, {n - 1, mid}})
      EXPECT_EQ(AlphaAt(icon, x, y), 255) << x << "," << y;
    // Just the alpha has to mirror left to right; the drawing inside may be lopsided. At size 64,
    // column 0 is compared with column 63.
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x)
        ASSERT_EQ(AlphaAt(icon, x, y), AlphaAt(icon, n - 1 - x, y)) << "symmetric at " << x;
  }
}

TEST(Icons, TheLargeOnesEnlargeTheDrawingWholeSoItsPixelsStayCrisp) {
  const Icon& drawing = OfSize(64);
  for (const int size : {128, 192, 256, 512}) {
    const Icon& big = OfSize(size);
    // Each size listed is a multiple of 64, so f is exact and every drawing pixel becomes an f by
    // f block. At 192, f is 3 and pixel (100, 50) must equal drawing pixel (33, 16).
    const int f = size / 64;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        ASSERT_EQ(ColourAt(big, x, y), ColourAt(drawing, x / f, y / f))
            << size << " at " << x << "," << y;
  }
}

// Every colour of the drawing is one the game shows: the title picture's
// sunset or the default palette the skaters are drawn in, plus the dark rim.
TEST(Icons, TheDrawingIsMadeOfTheGamesOwnColours) {
  std::set<Rgb> title, standard;
  const PalettePicture picture = TitlePicture();
  for (int i = 0; i < 256; ++i) {
    // The picture's palette is a flat run of red, green and blue, so entry i starts at 3 * i. Both
    // palettes hold six-bit values and are widened by Expand6To8 to compare with the icon's
    // eight-bit ones.
    title.insert({Expand6To8(picture.palette[3 * i]), Expand6To8(picture.palette[3 * i + 1]),
                  Expand6To8(picture.palette[3 * i + 2])});
    const Rgb6& c = DefaultPalette()[i];
    standard.insert({Expand6To8(c.r), Expand6To8(c.g), Expand6To8(c.b)});
  }
  const Icon& drawing = OfSize(64);
  int fromTitle = 0, fromSkater = 0, rim = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const Rgb c = ColourAt(drawing, x, y);
      // A colour found in both palettes counts as the title's. Each pixel therefore falls into
      // exactly one of the three counters, which add up to 64 * 64 = 4096.
      const bool t = title.count(c) > 0, s = standard.count(c) > 0 && !t;
      fromTitle += t;
      fromSkater += s;
      rim += !t && !s;
    }
  // The limits are pixel counts: more than 2048 of the 4096 must be title colours. Transparent
  // pixels are counted too, since ColourAt ignores alpha.
  EXPECT_GT(fromTitle, 64 * 64 / 2) << "mostly the sunset";
  EXPECT_GT(fromSkater, 400) << "the skater";
  EXPECT_LT(rim, 300) << "only the rim is a colour of its own";
}

TEST(Icons, WrittenAsRgbaPngs) {
  zwerk::test::TempDir dir;
  WriteIcons(dir.path());
  for (const Icon& icon : Icons()) {
    const std::string side = std::to_string(icon.size);
    const std::filesystem::path file = dir.path() / (side + "x" + side + ".png");
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string bytes = zwerk::test::ReadFile(file);
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) << file;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(icon.size));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(icon.size));
    // This must be asked before the format is overwritten below, while it still describes the file
    // itself.
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA) << file;
    // Setting the format between the two calls asks libpng to deliver eight-bit RGBA.
    // PNG_IMAGE_SIZE depends on it, so the buffer has to be sized afterwards.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> read(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr)) << file;
    EXPECT_EQ(read, icon.rgba) << file;
  }
}

// The program's resource takes this file: every size, in order, each entry
// pointing at the very PNG written for that size.
TEST(Icons, WindowsIconFileHoldsEverySizeAsItsPng) {
  zwerk::test::TempDir dir;
  WriteIcons(dir.path());
  const std::string ico = zwerk::test::ReadFile(dir.path() / kWindowsIconName);
  // Reads a little-endian number by starting at its highest byte: 16 01 gives 0x01, then 0x01 << 8
  // | 0x16 = 0x0116. The cast keeps a char of 0x80 or more from being sign-extended, and at()
  // throws beyond the end of the file.
  const auto little = [&](std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
      value = value << 8 | static_cast<std::uint8_t>(ico.at(at + static_cast<std::size_t>(i)));
    return value;
  };
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(little(0, 2), 0u);
  EXPECT_EQ(little(2, 2), 1u) << "an icon, not a cursor";
  // Keeps the order of Icons(), which the entries must follow; larger sizes exist as PNGs but have
  // no entry here.
  std::vector<Icon> icons;
  for (const Icon& icon : Icons())
    if (icon.size <= kLargestWindowsIcon) icons.push_back(icon);
  ASSERT_FALSE(icons.empty());
  EXPECT_EQ(icons.back().size, 256) << "the largest an icon file names";
  ASSERT_EQ(little(4, 2), icons.size());
  // The images start after the 6-byte header and one 16-byte entry per icon, so three icons would
  // put the first image at byte 54. From then on, end is where the next image has to begin.
  std::size_t end = 6 + 16 * icons.size();
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const std::size_t entry = 6 + 16 * i;
    const std::string side = std::to_string(icons[i].size);
    const std::string png = zwerk::test::ReadFile(dir.path() / (side + "x" + side + ".png"));
    // The size field is a single byte, which cannot hold 256, so the format writes 0 for it.
    EXPECT_EQ(little(entry, 1),
              icons[i].size == 256 ? 0u : static_cast<std::uint32_t>(icons[i].size));
    EXPECT_EQ(little(entry + 1, 1), little(entry, 1)) << "square";
    EXPECT_EQ(little(entry + 6, 2), 32u) << "bits per pixel";
    const std::uint32_t size = little(entry + 8, 4), offset = little(entry + 12, 4);
    EXPECT_EQ(offset, end) << "images follow one another";
    // substr would quietly shorten a range that runs past the end, so the bounds are checked
    // first.
    ASSERT_LE(offset + size, ico.size());
    EXPECT_EQ(ico.substr(offset, size), png) << side;
    end = offset + size;
  }
  EXPECT_EQ(end, ico.size()) << "nothing after the last image";
}

}  // namespace
}  // namespace zwerk::art::test
