// Each monitor's usable area on a desktop of several: a panel takes its rows
// only from the monitor it lies on, whatever the one work area says.
#include "host/sdl/monitor_area.h"

#include <gtest/gtest.h>

namespace zwerk::sdl {
namespace {

// 1920x1080 at the left, 1280x1024 beside it, tops aligned: a desktop of 3200x1080.
const host::Rect kWide{0, 0, 1920, 1080};
const host::Rect kShort{1920, 0, 1280, 1024};

Strut Bottom(int height, int from, int to) {
  Strut s;
  s.bottom = height;
  s.bottomFrom = from, s.bottomTo = to;
  return s;
}

struct Case {
  const char* what;
  std::vector<Strut> struts;
  host::Rect wide, shorter;  // the usable areas
};

TEST(MonitorArea, APanelTakesOnlyFromItsOwnMonitor) {
  Strut left;
  left.left = 48, left.leftFrom = 0, left.leftTo = 1079;
  Strut top;
  top.top = 30, top.topFrom = 0, top.topTo = 3199;
  Strut right;
  right.right = 60, right.rightFrom = 0, right.rightTo = 1023;
  // A panel at the short monitor's left, the inner edge: its strut covers the wide one too.
  Strut between;
  between.left = 1920 + 40, between.leftFrom = 0, between.leftTo = 1023;
  const Case cases[] = {
      {"no panels", {}, kWide, kShort},
      // Its strut counts from the desktop's bottom, 56 rows below the short monitor.
      {"a panel under the short monitor", {Bottom(90, 1920, 3199)}, kWide, {1920, 0, 1280, 990}},
      {"a panel under the wide monitor", {Bottom(34, 0, 1919)}, {0, 0, 1920, 1046}, kShort},
      {"a panel under both", {Bottom(34, 0, 3199)}, {0, 0, 1920, 1046}, kShort},
      {"panels on every side",
       {Bottom(90, 1920, 3199), left, top, right},
       {48, 30, 1872, 1050},
       {1920, 30, 1220, 960}},
      {"a strut that would leave nothing is passed over", {between}, kWide, {1960, 0, 1240, 1024}},
  };
  for (const Case& c : cases) {
    const Desktop desktop{3200, 1080, {kWide, kShort}, 0, c.struts};
    EXPECT_EQ(UsableOnMonitor(desktop, kWide), c.wide) << c.what;
    EXPECT_EQ(UsableOnMonitor(desktop, kShort), c.shorter) << c.what;
  }
}

TEST(MonitorArea, AWindowPlansOnTheMonitorOfItsCentre) {
  const Desktop desktop{3200, 1080, {kShort, kWide}, 1, {}};
  EXPECT_EQ(MonitorOf(desktop, std::nullopt), kWide) << "a first window: the primary";
  EXPECT_EQ(MonitorOf(desktop, host::Rect{2000, 100, 800, 600}), kShort);
  EXPECT_EQ(MonitorOf(desktop, host::Rect{1500, 100, 800, 600}), kWide) << "across the seam";
  EXPECT_EQ(MonitorOf(desktop, host::Rect{1700, 100, 800, 600}), kShort) << "across the seam";
  EXPECT_EQ(MonitorOf(desktop, host::Rect{2000, 1040, 800, 200}), kWide) << "off every monitor";
  EXPECT_EQ(MonitorOf(Desktop{}, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace zwerk::sdl
