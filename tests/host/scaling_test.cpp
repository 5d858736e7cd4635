// Where the picture goes in outputs of every size, in both shapes, and where
// and how large the window opens.
#include "host/scaling.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zwerk::host {
namespace {

TEST(ScalingTest, WithWholeFactorsOnlySquarePixelsOpenAtTheLargestThatFits) {
  struct Case {
    int width, height, want;
  };
  const Case cases[] = {
      {1920, 1080, 5},  // 1600x1000
      {1920, 1040, 5}, {1920, 999, 4}, {2560, 1440, 7}, {3840, 2160, 10},
      {1280, 1024, 4}, {1280, 799, 3}, {1279, 1024, 3}, {800, 600, 2},
      {640, 400, 2},   {639, 400, 1},  {300, 150, 1},  // smaller than the picture: still one frame
                                                       // pixel each
  };
  for (const Case& c : cases)
    EXPECT_EQ(LargestWindow({0, 0, c.width, c.height}, {}, settings::Aspect::kSquare,
                            settings::Scaling::kWholeFactors),
              (Rect{(c.width - 320 * c.want) / 2, (c.height - 200 * c.want) / 2, 320 * c.want,
                    200 * c.want}))
        << c.width << "x" << c.height;
}

// The window manager's frame counts: the title bar and the edges stay inside
// the usable area, the window centred with them.
TEST(ScalingTest, TheFirstWindowsOuterFrameFitsTheUsableArea) {
  const Borders openbox{20, 1, 1, 1};
  struct Case {
    Rect usable;
    Borders borders;
    settings::Aspect aspect;
    settings::Scaling fill;
    Rect want;
  };
  const settings::Scaling largest = settings::Scaling::kFill,
                          whole = settings::Scaling::kWholeFactors;
  const Case cases[] = {
      // No frame: the largest 4:3 window, whole 5x6 pixels where they make it.
      {{0, 0, 1600, 1200}, {}, settings::Aspect::kFourThree, largest, {0, 0, 1600, 1200}},
      {{0, 0, 1920, 1080}, {}, settings::Aspect::kFourThree, largest, {240, 0, 1440, 1080}},
      {{0, 0, 3840, 2160}, {}, settings::Aspect::kFourThree, largest, {480, 0, 2880, 2160}},
      // With whole factors only, 5x6 pixels where they fit, else whole rows
      // with the width sharp-scaled to the shape.
      {{0, 0, 3840, 2160}, {}, settings::Aspect::kFourThree, whole, {1120, 480, 1600, 1200}},
      {{0, 0, 1920, 1080}, {}, settings::Aspect::kFourThree, whole, {293, 40, 1333, 1000}},
      {{0, 0, 1920, 1080}, openbox, settings::Aspect::kFourThree, whole, {293, 49, 1333, 1000}},
      {{0, 0, 1366, 768}, openbox, settings::Aspect::kFourThree, whole, {283, 93, 800, 600}},
      // With openbox's frame: 21 pixels less height.
      {{0, 0, 1920, 1080}, openbox, settings::Aspect::kFourThree, largest, {254, 20, 1412, 1059}},
      {{0, 0, 1600, 1200}, openbox, settings::Aspect::kFourThree, largest, {14, 20, 1572, 1179}},
      {{0, 0, 1280, 720}, openbox, settings::Aspect::kFourThree, largest, {174, 20, 932, 699}},
      {{0, 0, 1920, 1080}, openbox, settings::Aspect::kSquare, largest, {113, 20, 1694, 1059}},
      {{0, 0, 1920, 1080}, openbox, settings::Aspect::kSquare, whole, {160, 49, 1600, 1000}},
      // A panel at the top: the usable area starts lower.
      {{0, 32, 1920, 1048},
       {37, 0, 0, 0},
       settings::Aspect::kFourThree,
       largest,
       {286, 69, 1348, 1011}},
      // A screen too small for anything more: the smallest window.
      {{0, 0, 320, 200}, openbox, settings::Aspect::kFourThree, largest, {0, -10, 320, 240}},
      {{0, 0, 320, 200}, openbox, settings::Aspect::kSquare, whole, {0, 10, 320, 200}},
  };
  for (const Case& c : cases) {
    const Rect got = LargestWindow(c.usable, c.borders, c.aspect, c.fill);
    EXPECT_EQ(got, c.want) << c.usable.w << "x" << c.usable.h << " at " << c.usable.y;
    if (c.usable.w >= 640) {
      EXPECT_TRUE(FitsWithFrame(got, c.borders, c.usable)) << c.usable.w << "x" << c.usable.h;
    }
  }
}

TEST(ScalingTest, AnAskedScaleOrASavedWindowIsKeptWhereItFitsAndCutWhereItDoesNot) {
  const Rect hd{0, 0, 1920, 1080};
  const Borders openbox{20, 1, 1, 1};
  const Rect largest = LargestWindow(hd, openbox, settings::Aspect::kFourThree);
  struct Case {
    const char* what;
    int scale;
    std::optional<Rect> saved;
    WindowPlan want;
  };
  const Case cases[] = {
      {"nothing asked", 0, {}, {largest, false}},
      {"--scale 2", 2, {}, {{640, 309, 640, 480}, false}},
      {"--scale 4 fits with its frame", 4, {}, {{320, 69, 1280, 960}, false}},
      {"--scale 5 is taller than the screen", 5, {}, {largest, true}},
      {"--scale 16", 16, {}, {largest, true}},
      {"--scale wins over a saved window",
       2,
       Rect{10, 30, 800, 600},
       {{640, 309, 640, 480}, false}},
      {"a saved window that fits", 0, Rect{10, 30, 800, 600}, {{10, 30, 800, 600}, false}},
      {"a saved window off the screen", 0, Rect{1500, 30, 800, 600}, {{560, 249, 800, 600}, false}},
      {"a saved window under the title bar",
       0,
       Rect{10, 5, 800, 600},
       {{560, 249, 800, 600}, false}},
      {"a saved window too large", 0, Rect{0, 20, 1600, 1200}, {largest, false}},
      {"a saved window too small", 0, Rect{0, 20, 100, 100}, {largest, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlanWindow(hd, openbox, settings::Aspect::kFourThree, c.scale, c.saved), c.want)
        << c.what;
}

TEST(ScalingTest, WholeFactorsOnlyPlaceThePictureCentredInEitherShape) {
  struct Case {
    int width, height;
    settings::Aspect aspect;
    Placement want;
  };
  const Case cases[] = {
      // Square pixels: whole factors only, black around.
      {960, 600, settings::Aspect::kSquare, {{0, 0, 960, 600}, 3, 3, true}},
      {1000, 700, settings::Aspect::kSquare, {{20, 50, 960, 600}, 3, 3, true}},
      {1920, 1080, settings::Aspect::kSquare, {{160, 40, 1600, 1000}, 5, 5, true}},
      {300, 100, settings::Aspect::kSquare, {{-10, -50, 320, 200}, 1, 1, true}},
      // 4:3 with whole pixels: 5 by 6, or 10 by 12.
      {1600, 1200, settings::Aspect::kFourThree, {{0, 0, 1600, 1200}, 5, 6, true}},
      {1920, 1200, settings::Aspect::kFourThree, {{160, 0, 1600, 1200}, 5, 6, true}},
      {3840, 2400, settings::Aspect::kFourThree, {{320, 0, 3200, 2400}, 10, 12, true}},
      {3840, 2160, settings::Aspect::kFourThree, {{1120, 480, 1600, 1200}, 5, 6, true}},
      {2560, 1440, settings::Aspect::kFourThree, {{480, 120, 1600, 1200}, 5, 6, true}},
      // Elsewhere every row whole (the most that fit with the width), the
      // width sharp-scaled to the 4:3 shape.
      {1920, 1080, settings::Aspect::kFourThree, {{293, 40, 1333, 1000}, 4, 5, false}},
      {1366, 768, settings::Aspect::kFourThree, {{283, 84, 800, 600}, 2, 3, false}},
      {1280, 800, settings::Aspect::kFourThree, {{106, 0, 1067, 800}, 3, 4, false}},
      {1280,
       1024,
       settings::Aspect::kFourThree,
       {{106, 112, 1067, 800}, 3, 4, false}},  // 5 rows: too wide
      {1000, 1000, settings::Aspect::kFourThree, {{100, 200, 800, 600}, 2, 3, false}},
      {640, 400, settings::Aspect::kFourThree, {{53, 0, 533, 400}, 1, 2, false}},
      // Not 2 rows each: the largest 4:3 area.
      {320, 240, settings::Aspect::kFourThree, {{0, 0, 320, 240}, 1, 1, false}},
      // Square pixels on the same screens: whole factors both ways.
      {1366, 768, settings::Aspect::kSquare, {{203, 84, 960, 600}, 3, 3, true}},
      {1280, 800, settings::Aspect::kSquare, {{0, 0, 1280, 800}, 4, 4, true}},
      {2560, 1440, settings::Aspect::kSquare, {{160, 20, 2240, 1400}, 7, 7, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlacePicture(c.width, c.height, c.aspect, settings::Scaling::kWholeFactors), c.want)
        << c.width << "x" << c.height
        << (c.aspect == settings::Aspect::kSquare ? " square" : " 4:3");
}

TEST(ScalingTest, FillingUsesTheLargestRectangleOfTheShape) {
  struct Case {
    int width, height;
    settings::Aspect aspect;
    Placement want;
  };
  const Case cases[] = {
      // 4:3: whole 5x6 pixels where they are the largest, sharp scaling elsewhere.
      {1600, 1200, settings::Aspect::kFourThree, {{0, 0, 1600, 1200}, 5, 6, true}},
      {3200, 2400, settings::Aspect::kFourThree, {{0, 0, 3200, 2400}, 10, 12, true}},
      {3840, 2160, settings::Aspect::kFourThree, {{480, 0, 2880, 2160}, 9, 10, false}},
      {2560, 1440, settings::Aspect::kFourThree, {{320, 0, 1920, 1440}, 6, 7, false}},
      {1920, 1200, settings::Aspect::kFourThree, {{160, 0, 1600, 1200}, 5, 6, true}},
      {320, 240, settings::Aspect::kFourThree, {{0, 0, 320, 240}, 1, 1, false}},
      // Square: the largest whole factor, then sharp scaling to the edge.
      {1920, 1200, settings::Aspect::kSquare, {{0, 0, 1920, 1200}, 6, 6, true}},
      {1920, 1080, settings::Aspect::kSquare, {{96, 0, 1728, 1080}, 5, 5, false}},
      {3840, 2160, settings::Aspect::kSquare, {{192, 0, 3456, 2160}, 10, 10, false}},
      {1000, 700, settings::Aspect::kSquare, {{0, 37, 1000, 625}, 3, 3, false}},
      {320, 200, settings::Aspect::kSquare, {{0, 0, 320, 200}, 1, 1, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlacePicture(c.width, c.height, c.aspect), c.want)
        << c.width << "x" << c.height
        << (c.aspect == settings::Aspect::kSquare ? " square" : " 4:3");
}

TEST(ScalingTest, FourThreeKeepsItsShapeWithinOnePixel) {
  for (const settings::Scaling fill : {settings::Scaling::kFill, settings::Scaling::kWholeFactors})
    for (int w = 320; w <= 4000; w += 37)
      for (int h = 240; h <= 3000; h += 41) {
        const Placement p = PlacePicture(w, h, settings::Aspect::kFourThree, fill);
        const Rect d = p.dest;
        if (d.w > w || d.h > h) continue;  // outputs smaller than the picture itself
        EXPECT_LE(std::abs(d.w * 3 - d.h * 4), 4)
            << w << "x" << h << " gives " << d.w << "x" << d.h;
        EXPECT_LE(std::abs(2 * d.x + d.w - w), 1) << w << "x" << h << " is not centred";
        EXPECT_LE(std::abs(2 * d.y + d.h - h), 1) << w << "x" << h << " is not centred";
        if (fill == settings::Scaling::kFill) {
          EXPECT_TRUE(d.w == w || d.h == h) << w << "x" << h << " does not fill";
        } else if (!p.exact && w >= 533 && h >= 400) {
          // Where 5x6 pixels do not fit but two rows each do, every row is whole.
          EXPECT_EQ(d.h, 200 * p.wholeY) << w << "x" << h << " has rows of two heights";
        }
      }
}

}  // namespace
}  // namespace zwerk::host
