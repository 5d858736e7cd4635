// The pictures: their form, the street's flat band, and calm cells where the game prints.
#include <gtest/gtest.h>

#include "assets/sprite_catalogue.h"
#include "device/palette.h"
#include "run/level_layouts.h"
#include "tests/art/generated.h"
#include "tools/art/catalogue.h"
#include "tools/art/street_band.h"

namespace zwerk::art::test {
namespace {

// Pixels lie row by row, 320 to a row: (120, 186) is index 186 * 320 + 120 = 59640. The picture is
// decoded anew on each call, and x must stay below 320 or the index lands in the next row.
std::uint8_t Pixel(const std::string& picture, int x, int y) {
  return PicturePixels(picture)[static_cast<std::size_t>(y * 320 + x)];
}

// 64000 is 320 * 200, one byte per pixel. The length in the header and the data actually decoded
// must both say so, which leaves no room for a palette.
TEST(Pictures, PlainOnesAreWholeFrames) {
  for (const char* name : kPlainPictures) {
    const std::vector<std::uint8_t>& bytes = Generated().at(name);
    const DecodedMemImage d = DecodeMemImage(bytes);
    ASSERT_EQ(d.status, MemImageStatus::kOk) << name;
    EXPECT_EQ(d.header.length, 64000) << name;
    EXPECT_EQ(d.data.size(), 64000u) << name;
  }
}

TEST(Pictures, OwnPaletteOnesCarry768SixBitValues) {
  // The last two bytes, low byte first, are the length 0xFD00 = 64768: 64000 pixels followed by
  // 768 palette bytes. The size check below is this length plus the seven header bytes.
  const std::vector<std::uint8_t> header = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFD};
  for (const char* name : kPalettePictures) {
    const std::vector<std::uint8_t>& bytes = Generated().at(name);
    ASSERT_EQ(bytes.size(), 7u + 64768u) << name;
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin())) << name;
    int distinct = 0;
    std::vector<bool> used(256);
    for (std::size_t i = 7; i < 7 + 64000; ++i) {
      // Adds one the first time a colour index turns up. The count has to come before the index is
      // marked as used, or it would stay at zero.
      distinct += !used[bytes[i]];
      used[bytes[i]] = true;
    }
    // The palette follows the pixels, so it starts at byte 64007, and the message counts from
    // there. A six-bit value goes up to 63.
    for (std::size_t i = 7 + 64000; i < bytes.size(); ++i)
      ASSERT_LE(bytes[i], 63) << name << " palette byte " << i - 64007;
    EXPECT_GT(distinct, 24) << name << " uses too few colours for its own palette";
  }
}

TEST(Street, SkaterBandIsOneFlatColourInBothScenes) {
  // kBandBottom and column 300 are both included. The flat colour is what lets a copied sprite
  // with a kBand background merge with the street at any position within these limits.
  for (const char* name : {"bg._dt", "shop._dt"})
    for (int y = kBandTop; y <= kBandBottom; ++y)
      for (int x = 1; x <= 300; ++x)
        ASSERT_EQ(Pixel(name, x, y), kBand) << name << " at " << x << "," << y;
}

// Takes the first draw of the slot in the order of LevelScreens(), which becomes the reference
// point for the comparison below. A slot that no screen draws gives a default Draw.
Draw FirstDraw(int slot) {
  for (const LevelScreen& l : LevelScreens())
    for (const Draw& d : l.obstacles)
      if (d.slot == slot) return d;
  return Draw{};
}

TEST(Street, ShowsTheSameAroundAnObstacleAtEachOfItsDrawPoints) {
  // One sprite serves every draw point: wherever it lets the street show (a
  // copied pixel equal to the street at its first point, or an exclusive-or
  // 0), the street at every other point must be the same.
  for (int level = 1; level <= 5; ++level)
    for (int screen = 1; screen <= 5; ++screen)
      for (const layout::Step& s : ScreenLayout(level, screen)) {
        if (s.kind != layout::StepKind::kDraw) continue;
        const int slot = static_cast<int>(s.obstacle);
        const SpriteFileInfo& info = SpriteBySlot(slot);
        const Draw first = FirstDraw(slot);
        const Record r = SpriteRecord(info.name);
        int shown = 0;
        for (int y = 0; y < r.h; ++y)
          for (int x = 0; x < r.w; ++x) {
            const std::uint8_t under_first = Pixel("bg._dt", first.x + x, first.y + y);
            // Exclusive-or with 0 leaves the picture as it is, so there a 0 is the see-through
            // value. A copied sprite has no such value and must carry the street's own colour,
            // which is why it is compared with the street under the first point.
            const bool street_shows =
                info.action == DrawAction::kXor ? r.At(x, y) == 0 : r.At(x, y) == under_first;
            if (!street_shows) continue;
            ++shown;
            // The same sprite pixel is looked up at this step's point: with a first point of (120,
            // 186) and a step at (220, 186), sprite pixel (2, 3) compares (122, 189) with (222,
            // 189).
            ASSERT_EQ(Pixel("bg._dt", s.drawX + x, s.drawY + y), under_first)
                << info.name << " at (" << s.drawX << "," << s.drawY << ") pixel " << x << "," << y;
          }
        // Without a single see-through pixel the loop above would have compared nothing and
        // passed.
        EXPECT_GT(shown, 0) << info.name << " hides the street completely";
      }
}

// What an exclusive-or sprite shows over its picture.
std::vector<std::uint8_t> Combined(const std::string& sprite, const std::string& picture, int x0,
                                   int y0) {
  // Returns w * h values in row order, each the sprite's value exclusive-or the picture's: 0x1F
  // over 0x08 shows 0x17, and 0 shows the picture unchanged.
  const Record r = SpriteRecord(sprite);
  std::vector<std::uint8_t> out;
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) out.push_back(r.At(x, y) ^ Pixel(picture, x0 + x, y0 + y));
  return out;
}

TEST(ExclusiveOrSprites, ShowRealColoursOverTheirPictures) {
  struct Case {
    const char* sprite;
    const char* picture;
    int x, y;
  };
  // The spike is listed at two points because its visible colours depend on the picture beneath;
  // the portrait is combined with the character select picture at the place where portraits are
  // drawn.
  const Case cases[] = {{"SPIKE.SK8", "bg._dt", 120, 186},
                        {"SPIKE.SK8", "bg._dt", 220, 186},
                        {"MSTAND.BSV", "cs._dt", kPortraitX, kPortraitY}};
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> shown = Combined(c.sprite, c.picture, c.x, c.y);
    int changed = 0;
    const Record r = SpriteRecord(c.sprite);
    for (std::uint8_t p : shown) EXPECT_LT(p, 248) << c.sprite << " shows a palette-tail black";
    // A non-zero value is one that alters the picture. More than a fifth of the pixels must do so:
    // for a sprite of 100 pixels, at least 21.
    for (std::uint8_t v : r.pixels) changed += v != 0;
    EXPECT_GT(changed, static_cast<int>(r.pixels.size()) / 5) << c.sprite << " barely shows";
  }
  // One stored sprite gives the same colours at both points just where the picture is the same
  // beneath them, so a difference here points at the street.
  EXPECT_EQ(Combined("SPIKE.SK8", "bg._dt", 120, 186), Combined("SPIKE.SK8", "bg._dt", 220, 186));
}

// A text cell the game prints into must be black in the picture: printed
// cells are opaque black boxes, so anything else there would be cut out.
bool CellIsBlack(const std::string& picture, int row, int col) {
  // Rows and columns count from 1 and a cell is 8 by 8 pixels: row 9, column 17 covers y 64 to 71
  // and x 128 to 135. Black means palette index 0.
  for (int y = 8 * (row - 1); y < 8 * row; ++y)
    for (int x = 8 * (col - 1); x < 8 * col; ++x)
      if (Pixel(picture, x, y) != 0) return false;
  return true;
}

// A single pixel other than index 0 is enough to count as ink.
bool CellHasInk(const std::string& picture, int row, int col) {
  return !CellIsBlack(picture, row, col);
}

TEST(MenuPictures, LeaveEveryCellTheGamePrintsIntoCalm) {
  struct Span {
    const char* picture;
    int row, col1, col2;
  };
  // Both columns belong to the span: row 10 of mm._dt from 10 to 28 is 19 cells, x 72 to 223. A
  // row or column at which the game prints has to be black here before it is used.
  const Span spans[] = {
      {"mm._dt", 9, 17, 17},  {"mm._dt", 11, 17, 17}, {"mm._dt", 13, 17, 17},
      {"mm._dt", 15, 17, 17}, {"mm._dt", 10, 10, 28}, {"pa._dt", 8, 17, 17},
      {"pa._dt", 10, 17, 17}, {"ta._dt", 6, 13, 13},  {"ta._dt", 7, 13, 13},
      {"el._dt", 5, 3, 21},   {"el._dt", 6, 3, 21},   {"el._dt", 8, 3, 11},
      {"el._dt", 10, 3, 28},  {"cs._dt", 13, 2, 2},   {"cs._dt", 13, 39, 39},
  };
  for (const Span& s : spans)
    for (int col = s.col1; col <= s.col2; ++col)
      EXPECT_TRUE(CellIsBlack(s.picture, s.row, col))
          << s.picture << " row " << s.row << " col " << col;
  // The block is 24 columns by 7 rows, pixels x 56 to 247 and y 120 to 175.
  for (int row = 16; row <= 22; ++row)
    for (int col = 8; col <= 31; ++col)
      EXPECT_TRUE(CellIsBlack("cs._dt", row, col)) << row << "," << col;
}

TEST(MenuPictures, CarryTheirEntriesBesideTheMark) {
  struct Entry {
    const char* picture;
    int row, mark_col;
  };
  const Entry entries[] = {{"mm._dt", 9, 17},  {"mm._dt", 11, 17}, {"mm._dt", 13, 17},
                           {"mm._dt", 15, 17}, {"pa._dt", 8, 17},  {"pa._dt", 10, 17},
                           {"ta._dt", 6, 13},  {"ta._dt", 7, 13}};
  for (const Entry& e : entries) {
    // Counts cells, not pixels, among the eight to the right of the mark: for a mark in column 17
    // these are columns 18 to 25. Three with ink are enough, so short words and gaps pass.
    int inked = 0;
    for (int col = e.mark_col + 1; col <= e.mark_col + 8; ++col)
      inked += CellHasInk(e.picture, e.row, col);
    EXPECT_GE(inked, 3) << e.picture << " row " << e.row << " has no wording right of the mark";
  }
}

}  // namespace
}  // namespace zwerk::art::test
