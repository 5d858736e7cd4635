// Where the picture goes in outputs of every size, in both shapes.
#include "host/scaling.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zwerk::host {
namespace {

TEST(ScalingTest, TheFirstWindowIsTheLargestWholeFactorThatFitsButAtLeastThree) {
  struct Case {
    int width, height, want;
  };
  const Case cases[] = {
      {1920, 1080, 5},  // 1600x1000
      {1920, 1040, 5}, {1920, 999, 4},  {2560, 1440, 7}, {3840, 2160, 10}, {1280, 1024, 4},
      {1280, 799, 3},  {1279, 1024, 3}, {800, 600, 3},   {640, 400, 3},  // too small: still 3
  };
  for (const Case& c : cases)
    EXPECT_EQ(LargestWindow(c.width, c.height, Aspect::kSquare, 3),
              (Rect{0, 0, 320 * c.want, 200 * c.want}))
        << c.width << "x" << c.height;
}

TEST(ScalingTest, PicturesArePlacedCentredInEitherShape) {
  struct Case {
    int width, height;
    Aspect aspect;
    Placement want;
  };
  const Case cases[] = {
      // Square pixels: whole factors only, black around.
      {960, 600, Aspect::kSquare, {{0, 0, 960, 600}, 3, 3, true}},
      {1000, 700, Aspect::kSquare, {{20, 50, 960, 600}, 3, 3, true}},
      {1920, 1080, Aspect::kSquare, {{160, 40, 1600, 1000}, 5, 5, true}},
      {300, 100, Aspect::kSquare, {{-10, -50, 320, 200}, 1, 1, true}},
      // 4:3 with whole pixels: 5 by 6, or 10 by 12.
      {1600, 1200, Aspect::kFourThree, {{0, 0, 1600, 1200}, 5, 6, true}},
      {1920, 1200, Aspect::kFourThree, {{160, 0, 1600, 1200}, 5, 6, true}},
      {3840, 2400, Aspect::kFourThree, {{320, 0, 3200, 2400}, 10, 12, true}},
      // Elsewhere the largest 4:3 area, whole factors then smoothed the rest.
      {1280, 1024, Aspect::kFourThree, {{0, 32, 1280, 960}, 4, 4, false}},
      {1920, 1080, Aspect::kFourThree, {{240, 0, 1440, 1080}, 4, 5, false}},
      {1000, 1000, Aspect::kFourThree, {{0, 125, 1000, 750}, 3, 3, false}},
      {960, 720, Aspect::kFourThree, {{0, 0, 960, 720}, 3, 3, false}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlacePicture(c.width, c.height, c.aspect), c.want)
        << c.width << "x" << c.height << (c.aspect == Aspect::kSquare ? " square" : " 4:3");
}

TEST(ScalingTest, FourThreeKeepsItsShapeWithinOnePixel) {
  for (int w = 320; w <= 4000; w += 37)
    for (int h = 240; h <= 3000; h += 41) {
      const Placement p = PlacePicture(w, h, Aspect::kFourThree);
      const Rect d = p.dest;
      if (d.w > w || d.h > h) continue;  // outputs smaller than the picture itself
      EXPECT_LE(std::abs(d.w * 3 - d.h * 4), 4) << w << "x" << h << " gives " << d.w << "x" << d.h;
      EXPECT_LE(std::abs(2 * d.x + d.w - w), 1) << w << "x" << h << " is not centred";
      EXPECT_LE(std::abs(2 * d.y + d.h - h), 1) << w << "x" << h << " is not centred";
      // Whole 5x6 pixels win over a larger smoothed picture.
      EXPECT_TRUE(p.exact || d.w == w || d.h == h) << w << "x" << h << " is not the largest fit";
    }
}

}  // namespace
}  // namespace zwerk::host
