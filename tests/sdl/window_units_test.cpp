// On high-DPI screens the first window is planned on real pixels and asked
// for in the desktop's units: whole factors hold at scale 2 and at
// fractional scales, and the window fits the area in units.
#include "host/sdl/window_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace zwerk::sdl {
namespace {

using settings::Aspect;
using settings::Scaling;

struct Case {
  const char* what;
  host::Rect usable;
  host::Borders frame;
  Aspect aspect;
  Scaling fill;
  int scale;
  std::optional<host::Rect> saved;
  double ratio;
  host::Rect window;       // asked for, in units
  int pictureW, pictureH;  // the picture on its real pixels
  bool exact;              // whole factors alone
};

// clang-format off
const Case kCases[] = {
    {"no scaling, the largest, sharp",
     {0, 0, 1600, 1000}, {}, Aspect::kFourThree, Scaling::kFill, 0, {}, 1.0,
     {133, 0, 1333, 1000}, 1333, 1000, false},
    {"scale 2, the largest: sharp on every real pixel",
     {0, 0, 1600, 1000}, {}, Aspect::kFourThree, Scaling::kFill, 0, {}, 2.0,
     {133, 0, 1334, 1000}, 2667, 2000, false},
    {"scale 2, whole factors only: 5x6 on real pixels",
     {0, 0, 1600, 1000}, {}, Aspect::kFourThree, Scaling::kWholeFactors, 0, {}, 2.0,
     {400, 200, 800, 600}, 1600, 1200, true},
    {"150 %: whole 5x6, rounded up to hold it",
     {0, 0, 1280, 800}, {}, Aspect::kFourThree, Scaling::kWholeFactors, 0, {}, 1.5,
     {107, 0, 1067, 800}, 1600, 1200, true},
    {"125 %: whole rows where 5x6 does not fit, the width sharp",
     {0, 0, 1024, 768}, {}, Aspect::kFourThree, Scaling::kWholeFactors, 0, {}, 1.25,
     {85, 64, 854, 640}, 1067, 800, false},
    {"square pixels at scale 2",
     {0, 0, 1600, 1000}, {}, Aspect::kSquare, Scaling::kWholeFactors, 0, {}, 2.0,
     {0, 0, 1600, 1000}, 3200, 2000, true},
    {"--scale counts real pixels",
     {0, 0, 3000, 2000}, {}, Aspect::kFourThree, Scaling::kFill, 5, {}, 2.0,
     {1100, 700, 800, 600}, 1600, 1200, true},
    {"the frame in units too",
     {0, 0, 1000, 700}, {80, 0, 0, 0}, Aspect::kFourThree, Scaling::kWholeFactors, 0, {}, 2.0,
     {100, 90, 800, 600}, 1600, 1200, true},
    {"a saved window stays where it was",
     {0, 0, 1600, 1000}, {}, Aspect::kFourThree, Scaling::kFill, 0, host::Rect{30, 40, 700, 525},
     2.0, {30, 40, 700, 525}, 1400, 1050, false},
};
// clang-format on

TEST(PlanOnPixels, PlansOnRealPixelsAndAsksInUnits) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const host::Rect window =
        PlanOnPixels(c.usable, c.frame, c.aspect, c.scale, c.saved, c.fill, c.ratio).window;
    EXPECT_EQ(window, c.window) << window.x << "," << window.y << " " << window.w << "x"
                                << window.h;
    EXPECT_TRUE(host::FitsWithFrame(window, c.frame, c.usable)) << "fits the area in units";
    // The system gives the window this many real pixels, rounding down.
    const int pixelsW = static_cast<int>(std::floor(window.w * c.ratio));
    const int pixelsH = static_cast<int>(std::floor(window.h * c.ratio));
    const host::Placement placed = host::PlacePicture(pixelsW, pixelsH, c.aspect, c.fill);
    EXPECT_EQ(placed.dest.w, c.pictureW);
    EXPECT_EQ(placed.dest.h, c.pictureH);
    EXPECT_EQ(placed.exact, c.exact);
  }
}

}  // namespace
}  // namespace zwerk::sdl
