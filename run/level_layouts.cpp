/*
 * Holds the level rules as constant tables and hands out one screen's steps by number. Steps run
 * from top to bottom on live values, so their order is part of the rules: a bail sets skaterX to
 * 1, and a ride changes the skaterY that a later guard reads. Ranges are mostly half open, and
 * neighbouring ones may overlap or leave gaps on purpose of their bounds.
 */
#include "run/level_layouts.h"

#include <array>

namespace zwerk {

namespace {

using namespace layout;
using O = Obstacle;

// Rules tied to positions the skater never has while rules are tested (only
// odd x from 1 to 269 occur) would never take effect and are left out.

// One step a line, in the order the steps run.
// clang-format off
// --- Level 1 ---
constexpr Step kLevel1Screen1[] = {
    Draw(O::kTrash, 200, 176),
    Bail(X == 169, Y == 145),
    Ride(X >= 170 && X < 220, 126),
    Landing(X >= 220, 100),
};
// Riding ends below 195 and the landing covers 194 to 197, so of the odd positions 195 and 197
// land.
constexpr Step kLevel1Screen2[] = {
    Draw(O::kRail, 100, 176),
    Bail(X == 69, Y == 145),
    Ride(X >= 70 && X < 195, 126),
    Landing(X > 193 && X < 198, 150),
};
// At x 223 both the second ride and the landing hold: the ride sets 126, then the landing sets 145
// and pays 100. In the other order the skater would be left at 126.
constexpr Step kLevel1Screen3[] = {
    Draw(O::kSmallRamp, 100, 186),
    Draw(O::kRail, 130, 176),
    Ride(X >= 70 && X < 90, 136),
    Ride(X >= 90 && X < 225, 126),
    Landing(X >= 223 && X < 228, 100),
};
// The guard limits the bail to skaterY 145, so a skater at another height passes over x 90 to 129.
constexpr Step kLevel1Screen4[] = {
    Draw(O::kSpike, 120, 186),
    Bail(X >= 90 && X < 130, Y == 145),
};
// The ride holds up to x 294, and no step here sets the height back to 145.
constexpr Step kLevel1Screen5[] = {
    Draw(O::kSpike, 120, 186),
    Bail(X >= 90 && X < 125, Y == 145),
    Draw(O::kRail, 200, 176),
    Bail(X == 169, Y == 145),
    Ride(X >= 170 && X < 295, 126),
};

// --- Level 2 ---
constexpr Step kLevel2Screen1[] = {
    Draw(O::kTrash, 200, 176),
    Bail(X == 169, Y == 145),
    Ride(X >= 170 && X < 220, 126),
    Landing(X >= 220, 100),
    Draw(O::kSpike, 120, 186),
    Bail(X >= 90 && X < 130, Y == 145),
    Bonus(X >= 198 && X < 203, 100),
};
// The first bonus has no guard and stands before the last bail: at x 199 with skaterY 145 the
// skater is paid 100 and then bails.
constexpr Step kLevel2Screen2[] = {
    Draw(O::kSpike, 120, 186),
    Bail(X >= 90 && X < 130, Y == 145),
    Bonus(X >= 198 && X < 202, 100),
    Draw(O::kSpike, 220, 186),
    Bonus(X >= 228 && X < 233, 100),
    Bail(X >= 190 && X < 225, Y == 145),
};
// From x 101 to 129 the landing holds only while ollieActive is 0, so during an ollie this step
// leaves the height alone.
constexpr Step kLevel2Screen3[] = {
    Draw(O::kSmallRamp, 100, 186),
    Ride(X >= 70 && X < 90, 136),
    Ride(X >= 90 && X < 100, 126),
    Landing(X > 100 && X < 130, OllieActive == 0, 100),
    Draw(O::kSpike, 220, 186),
    Bonus(X >= 228 && X < 231, 100),
    Bail(X >= 190 && X < 225, Y == 145),
};
// The landing holds at x 231 only. From 180 to 230 no step changes the height.
constexpr Step kLevel2Screen4[] = {
    Draw(O::kGrindBlock, 130, 176),
    Draw(O::kLargeRamp, 100, 176),
    Ride(X >= 70 && X < 80, 136),
    Ride(X >= 80 && X < 180, 126),
    Landing(X > 230 && X < 232, 200),
};
// The height goes from 126 to 116 at x 80; the landing at x 231 pays 300.
constexpr Step kLevel2Screen5[] = {
    Draw(O::kLargeRamp, 100, 176),
    Draw(O::kCar, 130, 166),
    Ride(X >= 70 && X < 80, 126),
    Ride(X >= 80 && X < 230, 116),
    Landing(X > 230 && X < 232, 300),
};

// --- Level 3 ---
constexpr Step kLevel3Screen1[] = {
    Draw(O::kSpill, 120, 186),
    Bail(X >= 90 && X < 125, Y == 145),
    Draw(O::kSpill, 220, 186),
    Bonus(X >= 230 && X < 233, 100),
    Bail(X >= 190 && X < 225, Y == 145),
};
// The bail must stand before the ride, as both hold at x 71. If the ride ran first it would set
// skaterY to 126, and the bail's test for 145 would fail.
constexpr Step kLevel3Screen2[] = {
    Draw(O::kBench, 100, 176),
    Bail(X == 71, Y == 145),
    Ride(X >= 71 && X < 200, 126),
    Landing(X > 200 && X < 202, 125),
    Draw(O::kBeer, 250, 186),
    Bail(X >= 220 && X < 260, Y == 145),
    Bonus(X >= 260 && X < 263, 50),
};
// At x 143 the bail is again tested before the ride that starts there.
constexpr Step kLevel3Screen3[] = {
    Draw(O::kSpill, 100, 186),
    Bail(X >= 70 && X < 110, Y == 145),
    Draw(O::kBracket, 170, 176),
    Bail(X == 143, Y == 145),
    Ride(X >= 143 && X < 270, 126),
};
// The bail ends at x 149 and the bonus starts at 150, so one pass cannot give both.
constexpr Step kLevel3Screen4[] = {
    Draw(O::kBeer, 150, 186),
    Bail(X >= 120 && X < 150, Y == 145),
    Bonus(X >= 150 && X < 153, 50),
};
constexpr Step kLevel3Screen5[] = {
    Draw(O::kSmallRamp, 110, 186),
    Draw(O::kBracket, 150, 176),
    Ride(X >= 80 && X < 100, 136),
    Ride(X >= 100 && X < 250, 126),
    Landing(X > 250 && X < 253, 130),
};

// --- Level 4 ---
constexpr Step kLevel4Screen1[] = {
    Draw(O::kHydrant, 100, 186),
    Bail(X >= 70 && X < 110, Y == 145),
    Draw(O::kBench, 170, 176),
    Bail(X == 143, Y == 145),
    Ride(X >= 143 && X < 270, 126),
};
// The guard is Y > 125 here, so a skater at 126 bails as well as one at 145. The landing holds at
// x 201 and 203 among the odd positions.
constexpr Step kLevel4Screen2[] = {
    Draw(O::kCar, 100, 166),
    Bail(X == 71, Y > 125),
    Ride(X >= 71 && X < 201, 116),
    Landing(X >= 201 && X < 204, 300),
};
// One ride from x 51 to 279 serves both benches; the second has no rule of its own.
constexpr Step kLevel4Screen3[] = {
    Draw(O::kBench, 80, 176),
    Bail(X == 51, Y == 145),
    Ride(X >= 51 && X < 280, 126),
    Draw(O::kBench, 180, 176),
};
constexpr Step kLevel4Screen4[] = {
    Draw(O::kBeer, 100, 186),
    Draw(O::kBracket, 200, 176),
    Bail(X >= 100 && X < 110, Y == 145),
    Bail(X >= 171 && X < 174, Y == 145),
    Ride(X >= 171 && X < 300, 126),
};
// The drop sets skaterY to 145 without paying, so the bail at x 191 to 193 can catch a skater who
// has not left the ground since.
constexpr Step kLevel4Screen5[] = {
    Draw(O::kCar, 50, 166),
    Draw(O::kCar, 220, 166),
    Bail(X == 21, Y > 125),
    Ride(X >= 21 && X < 150, 116),
    Drop(X >= 151 && X < 154),
    Bail(X >= 191 && X < 194, Y == 145),
    Ride(X >= 191 && X < 320, 116),
};

// --- Level 5 ---
constexpr Step kLevel5Screen1[] = {
    Draw(O::kSpill, 220, 186),
    Bonus(X >= 230 && X < 233, 100),
    Bail(X >= 190 && X < 225, Y == 145),
    Draw(O::kBench, 100, 176),
    Bail(X == 71, Y == 145),
    Ride(X >= 71 && X < 200, 126),
    Landing(X > 200 && X < 202, 125),
};
constexpr Step kLevel5Screen2[] = {
    Draw(O::kSpike, 220, 186),
    Bail(X >= 190 && X < 230, Y == 145),
};
// The same steps as kLevel1Screen2, written out again; a change to one does not reach the other.
constexpr Step kLevel5Screen3[] = {
    Draw(O::kRail, 100, 176),
    Bail(X == 69, Y == 145),
    Ride(X >= 70 && X < 195, 126),
    Landing(X > 193 && X < 198, 150),
};
// The same steps as kLevel2Screen4.
constexpr Step kLevel5Screen4[] = {
    Draw(O::kGrindBlock, 130, 176),
    Draw(O::kLargeRamp, 100, 176),
    Ride(X >= 70 && X < 80, 136),
    Ride(X >= 80 && X < 180, 126),
    Landing(X > 230 && X < 232, 200),
};
// Scenery only: six beer cans and no rule.
constexpr Step kLevel5Screen5[] = {
    Draw(O::kBeer, 200, 186),
    Draw(O::kBeer, 210, 186),
    Draw(O::kBeer, 220, 186),
    Draw(O::kBeer, 205, 176),
    Draw(O::kBeer, 215, 176),
    Draw(O::kBeer, 210, 166),
};

// clang-format on

using Level = std::array<std::span<const Step>, 5>;
// Each span takes its length from its array, so adding a step needs no change here.
constexpr std::array<Level, 5> kLevels = {{
    {kLevel1Screen1, kLevel1Screen2, kLevel1Screen3, kLevel1Screen4, kLevel1Screen5},
    {kLevel2Screen1, kLevel2Screen2, kLevel2Screen3, kLevel2Screen4, kLevel2Screen5},
    {kLevel3Screen1, kLevel3Screen2, kLevel3Screen3, kLevel3Screen4, kLevel3Screen5},
    {kLevel4Screen1, kLevel4Screen2, kLevel4Screen3, kLevel4Screen4, kLevel4Screen5},
    {kLevel5Screen1, kLevel5Screen2, kLevel5Screen3, kLevel5Screen4, kLevel5Screen5},
}};

}  // namespace

std::span<const Step> ScreenLayout(int level, int screen) {
  // Tested before the subtraction, since level 0 would otherwise turn into a huge index.
  if (level < 1 || level > 5 || screen < 1 || screen > 5) return {};
  return kLevels[static_cast<std::size_t>(level - 1)][static_cast<std::size_t>(screen - 1)];
}

// A draw step has no tests, so this is true for it at every x; look at the step's kind first.
bool XConditionHolds(const Step& step, int x) { return step.x.Holds(x); }

}  // namespace zwerk
