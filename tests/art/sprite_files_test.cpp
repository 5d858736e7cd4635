// Every sprite file fits its slot and lies inside the frame wherever the game draws it.
#include <gtest/gtest.h>

#include <set>

#include "assets/sprite_catalogue.h"
#include "run/level_layouts.h"
#include "tests/art/generated.h"
#include "tools/art/catalogue.h"
#include "tools/art/street_band.h"

namespace zwerk::art::test {
namespace {

// Looks through the skater list first, then the obstacle list, and returns the first file with
// that slot.
std::string FileOfSlot(int slot) {
  for (const auto* list : {&SkaterSpriteFiles(), &ObstacleSpriteFiles()})
    for (const SpriteFile& f : *list)
      if (f.slot == slot) return f.name;
  return "";
}

// x + w is one past the last column, so it may equal 320: a sprite 33 wide fits at x 287 but not
// at 288. The same goes for y + h and 200.
void ExpectInsideFrame(const std::string& name, int x, int y) {
  const Record r = SpriteRecord(name);
  EXPECT_TRUE(x >= 0 && y >= 0 && x + r.w <= 320 && y + r.h <= 200)
      << name << " (" << r.w << "x" << r.h << ") drawn at (" << x << ", " << y << ")";
}

TEST(SpriteFiles, EveryFileTheGameLoadsIsWrittenAndFitsItsSlot) {
  std::set<std::string> names;
  for (const auto* list : {&SkaterSpriteFiles(), &ObstacleSpriteFiles()})
    for (const SpriteFile& f : *list) {
      names.insert(f.name);
      // SpriteRecord looks the name up with at(), which throws when it is absent, so a missing
      // file is reported here first.
      ASSERT_TRUE(Generated().count(f.name)) << f.name;
      const Record r = SpriteRecord(f.name);
      ASSERT_FALSE(r.pixels.empty()) << f.name << " has no whole record";
      EXPECT_GT(r.w, 0) << f.name;
      EXPECT_GT(r.h, 0) << f.name;
      // Capacity is in words of two bytes, and a record is 4 bytes of size plus one byte per
      // pixel: 30 by 50 takes 1504 bytes, or 752 words.
      EXPECT_LE(r.record_bytes, 2u * static_cast<unsigned>(SlotCapacityWords(f.slot)))
          << f.name << " is " << r.w << "x" << r.h << " for slot " << f.slot;
    }
  // The set drops repeats, so a name listed twice would make the count fall short.
  EXPECT_EQ(names.size(), 65u);
}

TEST(SpriteFiles, NoPixelUsesTheBlackTailOfThePalette) {
  // Entries 248..255 are black in the default palette; art meant to show a
  // colour there would be a mistake (the spike's values are checked composed).
  for (const auto* list : {&SkaterSpriteFiles(), &ObstacleSpriteFiles()})
    for (const SpriteFile& f : *list) {
      // Slot 51 and the spike are drawn by exclusive-or. Their stored values are differences from
      // the picture rather than colours, so a value of 248 or more is allowed in them.
      if (f.slot == 51 || f.slot == static_cast<int>(Obstacle::kSpike)) continue;
      const Record r = SpriteRecord(f.name);
      for (std::uint8_t p : r.pixels) ASSERT_LT(p, 248) << f.name;
    }
}

TEST(SkaterSprites, FitEveryPositionOfTheRun) {
  for (int c = 1; c <= 6; ++c)
    for (int p = 0; p < kPoseCount; ++p) {
      const std::string name = FileOfSlot(zwerk::PoseSlot(c, static_cast<Pose>(p)));
      // The four extreme corners are enough: a sprite that fits at both ends of a range fits
      // everywhere between them.
      for (int x : {kSkaterMinX, kSkaterMaxX})
        for (int y : {kSkaterMinY, kSkaterMaxY}) ExpectInsideFrame(name, x, y);
    }
}

TEST(SkaterSprites, RideWithTheirWheelsOnTheLastRowAndTheNoseOnTheRight) {
  for (int c = 1; c <= 6; ++c)
    for (int p = 0; p < kPoseCount; ++p) {
      const std::string name = FileOfSlot(zwerk::PoseSlot(c, static_cast<Pose>(p)));
      const Record r = SpriteRecord(name);
      // 50 tall: at skaterY 126 the last row is y 175, just above an obstacle top at 176.
      ASSERT_EQ(r.h, 50) << name;
      int board = 0;
      // Counts the pixels of the bottom row that differ from the band colour, which serves as the
      // sprite's background. A row of background alone would leave the skater floating above the
      // obstacle.
      for (int x = 0; x < r.w; ++x) board += r.At(x, r.h - 1) != kBand;
      EXPECT_GE(board, 4) << name << " has nothing on its last row";
      EXPECT_EQ(r.At(0, 0), kBand) << name << " is not drawn on the street's band colour";
    }
  for (int c = 1; c <= 6; ++c) {
    const std::string name = FileOfSlot(zwerk::PoseSlot(c, Pose::kStanding));
    const Record r = SpriteRecord(name);
    bool nose = false;
    // Looks for any pixel other than background in the rightmost column of the last eight rows, 42
    // to 49 in a sprite 50 tall.
    for (int y = r.h - 8; y < r.h; ++y) nose = nose || r.At(r.w - 1, y) != kBand;
    EXPECT_TRUE(nose) << name << ": the board should reach the right edge";
    EXPECT_GE(r.w, 29) << name;
    EXPECT_LE(r.w, 33) << name;
  }
}

TEST(ObstacleSprites, FitEveryDrawPointOfTheLevels) {
  int draws = 0;
  for (int level = 1; level <= 5; ++level)
    for (int screen = 1; screen <= 5; ++screen)
      for (const layout::Step& s : ScreenLayout(level, screen))
        if (s.kind == layout::StepKind::kDraw) {
          ExpectInsideFrame(FileOfSlot(static_cast<int>(s.obstacle)), s.drawX, s.drawY);
          ++draws;
        }
  // Guards against layouts that hold few or no draw steps, for which the loop above would pass
  // without checking much.
  EXPECT_GT(draws, 30);
}

TEST(ObstacleSprites, StandOnTheSidewalkWhereTheRulesRideThem) {
  // Obstacles whose top the skater rides at 126 are 19 rows tall (176..194),
  // those at 186 end on the sidewalk's last row or in the kerb.
  struct Case {
    Obstacle o;
    int top, bottom_min, bottom_max;
  };
  // Each row gives the y of the top edge and the range allowed for the last row, both ends
  // included. Where the two ends are equal the height is fixed: the car, from 166 to 194, must be
  // 29 rows tall.
  const Case cases[] = {
      {Obstacle::kRail, 176, 194, 194},      {Obstacle::kBench, 176, 194, 194},
      {Obstacle::kTrash, 176, 194, 194},     {Obstacle::kGrindBlock, 176, 194, 194},
      {Obstacle::kBracket, 176, 194, 194},   {Obstacle::kLargeRamp, 176, 194, 194},
      {Obstacle::kSmallRamp, 186, 194, 194}, {Obstacle::kCar, 166, 194, 194},
      {Obstacle::kSpill, 186, 194, 195},     {Obstacle::kSpike, 186, 194, 195},
      {Obstacle::kBeer, 186, 194, 195},      {Obstacle::kHydrant, 186, 194, 199},
  };
  for (const Case& c : cases) {
    const Record r = SpriteRecord(FileOfSlot(static_cast<int>(c.o)));
    // The last row is included, hence the minus 1: a top of 176 and 19 rows end at 194.
    const int bottom = c.top + r.h - 1;
    EXPECT_GE(bottom, c.bottom_min) << FileOfSlot(static_cast<int>(c.o));
    EXPECT_LE(bottom, c.bottom_max) << FileOfSlot(static_cast<int>(c.o));
  }
}

TEST(Portraits, SitInTheWindowClearOfTheArrowsAndTheBioBox) {
  for (const CharacterInfo& c : Characters()) {
    const std::string name = FileOfSlot(c.portraitSlot);
    const Record r = SpriteRecord(name);
    ExpectInsideFrame(name, kPortraitX, kPortraitY);
    // Text row 16 starts at y 8 * 15 = 120. kPortraitY + r.h is one past the portrait's last row,
    // so 120 itself is still allowed.
    EXPECT_LE(kPortraitY + r.h, 120) << name << " runs into the bio box at row 16";
    // Arrow cells: row 13 (y 96..103), columns 2 (x 8..15) and 39 (x 304..311).
    const bool rows_overlap = kPortraitY < 104 && kPortraitY + r.h > 96;
    // The arrows matter just when the portrait shares pixel rows with them. It must then start at
    // x 16 or later, after the left cell, and end before x 304, where the right cell begins.
    EXPECT_FALSE(rows_overlap && kPortraitX < 16) << name;
    EXPECT_FALSE(rows_overlap && kPortraitX + r.w > 304) << name;
    // The least area is 1800 pixels; the shape is left open, so 36 by 50 would do as well.
    EXPECT_GE(r.w * r.h, 40 * 45) << name << " is no bust";
  }
}

TEST(IntroSprites, FitTheirPointsInBothScenes) {
  for (const SceneDraw& d : IntroDraws())
    ExpectInsideFrame(FileOfSlot(d.draw.slot), d.draw.x, d.draw.y);
}

TEST(ArtFiles, AreTheSameBytesOnEveryRun) {
  // Builds the files a second time and compares them with the set cached by Generated(), so state
  // left over from the first build would show up as a difference.
  std::vector<DataFile> again = BuildArtFiles();
  ASSERT_EQ(again.size(), Generated().size());
  for (const DataFile& f : again) EXPECT_EQ(f.bytes, Generated().at(f.name)) << f.name;
}

}  // namespace
}  // namespace zwerk::art::test
