// On high-DPI screens the first window is chosen on real pixels and asked
// for in the desktop's units: whole factors hold at scale 2 and at
// fractional scales, and the window fits the area in units.
#include "host/sdl/window_units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zwerk::sdl {
namespace {

using host::Aspect;

struct Case {
  const char* what;
  int areaW, areaH;
  Aspect aspect;
  int scale;
  double ratio;
  int unitsW, unitsH;      // the window asked for
  int pictureW, pictureH;  // the picture on its real pixels
  bool exact;              // whole factors alone
};

const Case kCases[] = {
    {"no scaling, sharp 4:3", 1600, 1000, Aspect::kFourThree, 0, 1.0, 1333, 1000, 1333, 1000,
     false},
    {"scale 2: whole 5x6 on real pixels", 1600, 1000, Aspect::kFourThree, 0, 2.0, 800, 600, 1600,
     1200, true},
    {"150 %: whole 5x6, rounded up to hold it", 1280, 800, Aspect::kFourThree, 0, 1.5, 1067, 800,
     1600, 1200, true},
    {"125 %: sharp where 5x6 does not fit", 1024, 768, Aspect::kFourThree, 0, 1.25, 1024, 768, 1280,
     960, false},
    {"square pixels at scale 2", 1600, 1000, Aspect::kSquare, 0, 2.0, 1600, 1000, 3200, 2000, true},
    {"--scale counts real pixels", 3000, 2000, Aspect::kFourThree, 5, 2.0, 800, 600, 1600, 1200,
     true},
    {"--scale at 125 %", 3000, 2000, Aspect::kFourThree, 4, 1.25, 1024, 768, 1280, 960, false},
};

TEST(FirstWindowSize, IsChosenOnRealPixelsAndAskedForInUnits) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const host::Rect units = FirstWindowSize(c.areaW, c.areaH, c.aspect, c.scale, c.ratio, 3);
    EXPECT_EQ(units.w, c.unitsW);
    EXPECT_EQ(units.h, c.unitsH);
    if (c.scale == 0) {
      EXPECT_LE(units.w, c.areaW) << "the window fits the area in units";
      EXPECT_LE(units.h, c.areaH);
    }
    // The system gives the window this many real pixels, rounding down.
    const int pixelsW = static_cast<int>(std::floor(units.w * c.ratio));
    const int pixelsH = static_cast<int>(std::floor(units.h * c.ratio));
    const host::Placement placed = host::PlacePicture(pixelsW, pixelsH, c.aspect);
    EXPECT_EQ(placed.dest.w, c.pictureW);
    EXPECT_EQ(placed.dest.h, c.pictureH);
    EXPECT_EQ(placed.exact, c.exact);
  }
}

}  // namespace
}  // namespace zwerk::sdl
