// The level tables checked against the designer's own lists, and the rules
// applied by DrawLevelObstacles on the values earlier steps left.
#include "run/level_layouts.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "device/key_string.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

using layout::GuardField;
using layout::Step;
using layout::StepKind;

// --- Where each rule's condition on x holds ---

struct MetAt {
  // step counts from 1 and includes the draw steps, so step 2 is index 1 of what ScreenLayout
  // returns.
  int level, screen, step;
  // One of the words KindName returns, compared as text.
  const char* kind;
  const char* guard;      // the condition besides x: "y = 145", "y > 125", "ollieActive = 0"
  const char* effect;     // "Bail", "y := 126", "y := 145, +100", "+50"
  const char* positions;  // "a..b" for every odd x from a to b, or "a, b, c"
};

// Written from the level designer's tables, step numbers counting draw steps.
// clang-format off
const MetAt kMetAt[] = {
    {1, 1, 2, "bail", "y = 145", "Bail", "169"},
    {1, 1, 3, "ride", "", "y := 126", "171..219"},
    {1, 1, 4, "landing", "", "y := 145, +100", "221..269"},
    {1, 2, 2, "bail", "y = 145", "Bail", "69"},
    {1, 2, 3, "ride", "", "y := 126", "71..193"},
    {1, 2, 4, "landing", "", "y := 145, +150", "195, 197"},
    {1, 3, 3, "ride", "", "y := 136", "71..89"},
    {1, 3, 4, "ride", "", "y := 126", "91..223"},
    {1, 3, 5, "landing", "", "y := 145, +100", "223, 225, 227"},
    {1, 4, 2, "bail", "y = 145", "Bail", "91..129"},
    {1, 5, 2, "bail", "y = 145", "Bail", "91..123"},
    {1, 5, 4, "bail", "y = 145", "Bail", "169"},
    {1, 5, 5, "ride", "", "y := 126", "171..269"},
    {2, 1, 2, "bail", "y = 145", "Bail", "169"},
    {2, 1, 3, "ride", "", "y := 126", "171..219"},
    {2, 1, 4, "landing", "", "y := 145, +100", "221..269"},
    {2, 1, 6, "bail", "y = 145", "Bail", "91..129"},
    {2, 1, 7, "bonus", "", "+100", "199, 201"},
    {2, 2, 2, "bail", "y = 145", "Bail", "91..129"},
    {2, 2, 3, "bonus", "", "+100", "199, 201"},
    {2, 2, 5, "bonus", "", "+100", "229, 231"},
    {2, 2, 6, "bail", "y = 145", "Bail", "191..223"},
    {2, 3, 2, "ride", "", "y := 136", "71..89"},
    {2, 3, 3, "ride", "", "y := 126", "91..99"},
    {2, 3, 4, "landing", "ollieActive = 0", "y := 145, +100", "101..129"},
    {2, 3, 6, "bonus", "", "+100", "229"},
    {2, 3, 7, "bail", "y = 145", "Bail", "191..223"},
    {2, 4, 3, "ride", "", "y := 136", "71..79"},
    {2, 4, 4, "ride", "", "y := 126", "81..179"},
    {2, 4, 5, "landing", "", "y := 145, +200", "231"},
    {2, 5, 3, "ride", "", "y := 126", "71..79"},
    {2, 5, 4, "ride", "", "y := 116", "81..229"},
    {2, 5, 5, "landing", "", "y := 145, +300", "231"},
    {3, 1, 2, "bail", "y = 145", "Bail", "91..123"},
    {3, 1, 4, "bonus", "", "+100", "231"},
    {3, 1, 5, "bail", "y = 145", "Bail", "191..223"},
    {3, 2, 2, "bail", "y = 145", "Bail", "71"},
    {3, 2, 3, "ride", "", "y := 126", "71..199"},
    {3, 2, 4, "landing", "", "y := 145, +125", "201"},
    {3, 2, 6, "bail", "y = 145", "Bail", "221..259"},
    {3, 2, 7, "bonus", "", "+50", "261"},
    {3, 3, 2, "bail", "y = 145", "Bail", "71..109"},
    {3, 3, 4, "bail", "y = 145", "Bail", "143"},
    {3, 3, 5, "ride", "", "y := 126", "143..269"},
    {3, 4, 2, "bail", "y = 145", "Bail", "121..149"},
    {3, 4, 3, "bonus", "", "+50", "151"},
    {3, 5, 3, "ride", "", "y := 136", "81..99"},
    {3, 5, 4, "ride", "", "y := 126", "101..249"},
    {3, 5, 5, "landing", "", "y := 145, +130", "251"},
    {4, 1, 2, "bail", "y = 145", "Bail", "71..109"},
    {4, 1, 4, "bail", "y = 145", "Bail", "143"},
    {4, 1, 5, "ride", "", "y := 126", "143..269"},
    {4, 2, 2, "bail", "y > 125", "Bail", "71"},
    {4, 2, 3, "ride", "", "y := 116", "71..199"},
    {4, 2, 4, "landing", "", "y := 145, +300", "201, 203"},
    {4, 3, 2, "bail", "y = 145", "Bail", "51"},
    {4, 3, 3, "ride", "", "y := 126", "51..269"},
    {4, 4, 3, "bail", "y = 145", "Bail", "101..109"},
    {4, 4, 4, "bail", "y = 145", "Bail", "171, 173"},
    {4, 4, 5, "ride", "", "y := 126", "171..269"},
    {4, 5, 3, "bail", "y > 125", "Bail", "21"},
    {4, 5, 4, "ride", "", "y := 116", "21..149"},
    {4, 5, 5, "drop", "", "y := 145", "151, 153"},
    {4, 5, 6, "bail", "y = 145", "Bail", "191, 193"},
    {4, 5, 7, "ride", "", "y := 116", "191..269"},
    {5, 1, 2, "bonus", "", "+100", "231"},
    {5, 1, 3, "bail", "y = 145", "Bail", "191..223"},
    {5, 1, 5, "bail", "y = 145", "Bail", "71"},
    {5, 1, 6, "ride", "", "y := 126", "71..199"},
    {5, 1, 7, "landing", "", "y := 145, +125", "201"},
    {5, 2, 2, "bail", "y = 145", "Bail", "191..229"},
    {5, 3, 2, "bail", "y = 145", "Bail", "69"},
    {5, 3, 3, "ride", "", "y := 126", "71..193"},
    {5, 3, 4, "landing", "", "y := 145, +150", "195, 197"},
    {5, 4, 3, "ride", "", "y := 136", "71..79"},
    {5, 4, 4, "ride", "", "y := 126", "81..179"},
    {5, 4, 5, "landing", "", "y := 145, +200", "231"},
};
// clang-format on

std::set<int> ParsePositions(const std::string& text) {
  // Turns a positions text into a set, so order and repeats do not matter. "71..89" gives the ten
  // values 71, 73 and so on to 89, and "195, 197" gives two.
  std::set<int> xs;
  if (auto dots = text.find(".."); dots != std::string::npos) {
    const int from = std::stoi(text.substr(0, dots)), to = std::stoi(text.substr(dots + 2));
    // Counts on from the first number in twos, so a range must start on an odd number to give odd
    // positions. An even one would give even positions, which OddPositionsWhereHolds never
    // returns.
    for (int x = from; x <= to; x += 2) xs.insert(x);
    return xs;
  }
  std::istringstream in(text);
  // Splitting at the commas leaves a space before the later items, as in " 197"; stoi skips it.
  for (std::string item; std::getline(in, item, ',');) xs.insert(std::stoi(item));
  return xs;
}

// Tries the x condition of a step at each odd x from 1 to 269, the largest position in the lists.
// The guard on height or ollie plays no part here: GuardText puts it into words for a separate
// comparison.
std::set<int> OddPositionsWhereHolds(const Step& step) {
  std::set<int> xs;
  for (int x = 1; x <= 269; x += 2)
    if (XConditionHolds(step, x)) xs.insert(x);
  return xs;
}

// The switch has no default, so a compiler that warns about unhandled enum values can point here
// when a new StepKind is added. The "?" matches no kind in the list, so such a step would fail the
// comparison.
const char* KindName(StepKind kind) {
  switch (kind) {
    case StepKind::kDraw:
      return "draw";
    case StepKind::kBail:
      return "bail";
    case StepKind::kRide:
      return "ride";
    case StepKind::kLanding:
      return "landing";
    case StepKind::kDrop:
      return "drop";
    case StepKind::kBonus:
      return "bonus";
  }
  return "?";
}

// Writes the guard the way kMetAt spells it: a test of the skater's height with kAbove and 125
// becomes "y > 125". The spaces around the sign belong to the operator text, and the comparison is
// character for character.
std::string GuardText(const Step& step) {
  const char* op = "?";
  switch (step.guard.test.compare) {
    case layout::Compare::kEqual:
      op = " = ";
      break;
    case layout::Compare::kAtLeast:
      op = " >= ";
      break;
    case layout::Compare::kAbove:
      op = " > ";
      break;
    case layout::Compare::kBelow:
      op = " < ";
      break;
  }
  switch (step.guard.field) {
    // A step without a guard gives an empty text whatever its compare and value hold, matching the
    // empty guard column.
    case GuardField::kNone:
      return "";
    case GuardField::kSkaterY:
      return "y" + std::string(op) + std::to_string(step.guard.test.value);
    case GuardField::kOllieActive:
      return "ollieActive" + std::string(op) + std::to_string(step.guard.test.value);
  }
  return "?";
}

// Writes the effect the way kMetAt spells it: a landing with height 145 and points 100 becomes "y
// := 145, +100". A ride and a drop read alike here, so only KindName tells them apart.
std::string EffectText(const Step& step) {
  switch (step.kind) {
    case StepKind::kBail:
      return "Bail";
    case StepKind::kRide:
    case StepKind::kDrop:
      return "y := " + std::to_string(step.height);
    case StepKind::kLanding:
      return "y := " + std::to_string(step.height) + ", +" + std::to_string(step.points);
    case StepKind::kBonus:
      return "+" + std::to_string(step.points);
    // A draw step has no effect on the game state to describe and falls through to "?", which no
    // row of the list contains.
    case StepKind::kDraw:
      break;
  }
  return "?";
}

// Goes from the list to the tables: each row must find a step with the same kind, guard, effect
// and set of positions. CarriesNoRuleBeyondTheListedOnes covers the other direction.
TEST(LevelLayouts, EveryRuleHoldsExactlyWhereTheDesignerListedIt) {
  for (const MetAt& m : kMetAt) {
    SCOPED_TRACE(testing::Message()
                 << "level " << m.level << " screen " << m.screen << " step " << m.step);
    const auto steps = ScreenLayout(m.level, m.screen);
    // Has to be an ASSERT: the next line indexes with this step number and would read past the end
    // of a layout that is too short.
    ASSERT_LE(m.step, static_cast<int>(steps.size()));
    const Step& step = steps[static_cast<std::size_t>(m.step - 1)];
    EXPECT_STREQ(KindName(step.kind), m.kind);
    EXPECT_EQ(GuardText(step), m.guard);
    EXPECT_EQ(EffectText(step), m.effect);
    EXPECT_EQ(OddPositionsWhereHolds(step), ParsePositions(m.positions));
  }
}

// Counts the rules in the tables instead of comparing them again. Since each row of kMetAt names a
// different step and the test above matches each to a rule, equal totals mean that no unlisted
// rule exists. A row entered twice would break that reasoning.
TEST(LevelLayouts, CarriesNoRuleBeyondTheListedOnes) {
  int rules = 0;
  for (int level = 1; level <= 5; ++level)
    for (int screen = 1; screen <= 5; ++screen)
      for (const Step& step : ScreenLayout(level, screen))
        if (step.kind != StepKind::kDraw) {
          ++rules;
          // A rule no odd position reaches would never take effect.
          EXPECT_FALSE(OddPositionsWhereHolds(step).empty()) << level << "/" << screen;
        }
  EXPECT_EQ(rules, static_cast<int>(std::size(kMetAt)));
}

// --- What each screen draws ---

struct DrawnObstacle {
  // Uses the same step numbering as MetAt, so the two lists interleave: on level 1 screen 1, step
  // 1 is here and steps 2 to 4 are there.
  int level, screen, step;
  Obstacle obstacle;
  int x, y;
};

using O = Obstacle;
// clang-format off
const DrawnObstacle kDrawn[] = {
    {1, 1, 1, O::kTrash, 200, 176},
    {1, 2, 1, O::kRail, 100, 176},
    {1, 3, 1, O::kSmallRamp, 100, 186},
    {1, 3, 2, O::kRail, 130, 176},
    {1, 4, 1, O::kSpike, 120, 186},
    {1, 5, 1, O::kSpike, 120, 186},
    {1, 5, 3, O::kRail, 200, 176},
    {2, 1, 1, O::kTrash, 200, 176},
    {2, 1, 5, O::kSpike, 120, 186},
    {2, 2, 1, O::kSpike, 120, 186},
    {2, 2, 4, O::kSpike, 220, 186},
    {2, 3, 1, O::kSmallRamp, 100, 186},
    {2, 3, 5, O::kSpike, 220, 186},
    {2, 4, 1, O::kGrindBlock, 130, 176},
    {2, 4, 2, O::kLargeRamp, 100, 176},
    {2, 5, 1, O::kLargeRamp, 100, 176},
    {2, 5, 2, O::kCar, 130, 166},
    {3, 1, 1, O::kSpill, 120, 186},
    {3, 1, 3, O::kSpill, 220, 186},
    {3, 2, 1, O::kBench, 100, 176},
    {3, 2, 5, O::kBeer, 250, 186},
    {3, 3, 1, O::kSpill, 100, 186},
    {3, 3, 3, O::kBracket, 170, 176},
    {3, 4, 1, O::kBeer, 150, 186},
    {3, 5, 1, O::kSmallRamp, 110, 186},
    {3, 5, 2, O::kBracket, 150, 176},
    {4, 1, 1, O::kHydrant, 100, 186},
    {4, 1, 3, O::kBench, 170, 176},
    {4, 2, 1, O::kCar, 100, 166},
    {4, 3, 1, O::kBench, 80, 176},
    {4, 3, 4, O::kBench, 180, 176},
    {4, 4, 1, O::kBeer, 100, 186},
    {4, 4, 2, O::kBracket, 200, 176},
    {4, 5, 1, O::kCar, 50, 166},
    {4, 5, 2, O::kCar, 220, 166},
    {5, 1, 1, O::kSpill, 220, 186},
    {5, 1, 4, O::kBench, 100, 176},
    {5, 2, 1, O::kSpike, 220, 186},
    {5, 3, 1, O::kRail, 100, 176},
    {5, 4, 1, O::kGrindBlock, 130, 176},
    {5, 4, 2, O::kLargeRamp, 100, 176},
    {5, 5, 1, O::kBeer, 200, 186},
    {5, 5, 2, O::kBeer, 210, 186},
    {5, 5, 3, O::kBeer, 220, 186},
    {5, 5, 4, O::kBeer, 205, 176},
    {5, 5, 5, O::kBeer, 215, 176},
    {5, 5, 6, O::kBeer, 210, 166},
};
// clang-format on

class ObstacleRig : public ::testing::Test {
 protected:
  ObstacleRig() {
    // The sprites must be loaded before a test draws obstacles; the background picture is left to
    // each test.
    rig.LoadSprites();
    s.skaterX = 1;  // no rule holds at the left edge
    // The height at which the "y = 145" bails apply, so a test only has to move x to set one off.
    s.skaterY = 145;
  }
  // Counts the visible pixels that differ from the background colour. This works because the test
  // picture is a single colour: straight after loading it the count is 0, and whatever is drawn on
  // top adds to it.
  int PixelsNotStreet() const {
    const auto& bytes = rig.device.frame().bytes;
    return static_cast<int>(std::count_if(bytes.begin(), bytes.begin() + Frame::kVisibleBytes,
                                          [&](std::uint8_t b) { return b != street; }));
  }
  // Must stay above s, which refers into it.
  test::Rig rig;
  GameState& s = rig.game.state;
  const std::uint8_t street = test::FixturePictureColour("bg._dt");
};

// Compares the table entries only and draws nothing. It would not notice an extra draw step; the
// pixel total in the next test does that.
TEST(LevelLayouts, DrawStepsStandInTheDesignersOrder) {
  for (const DrawnObstacle& d : kDrawn) {
    SCOPED_TRACE(testing::Message()
                 << "level " << d.level << " screen " << d.screen << " step " << d.step);
    const auto steps = ScreenLayout(d.level, d.screen);
    ASSERT_LE(d.step, static_cast<int>(steps.size()));
    const Step& step = steps[static_cast<std::size_t>(d.step - 1)];
    EXPECT_EQ(step.kind, StepKind::kDraw);
    EXPECT_EQ(step.obstacle, d.obstacle);
    EXPECT_EQ(step.drawX, d.x);
    EXPECT_EQ(step.drawY, d.y);
  }
}

// Draws all 25 screens for real and checks two things: each listed obstacle shows its colour at
// its place, and the number of changed pixels leaves no room for an unlisted one.
TEST_F(ObstacleRig, EachScreenDrawsItsObstaclesWhereTheDesignerPutThem) {
  for (int level = 1; level <= 5; ++level)
    for (int screen = 1; screen <= 5; ++screen) {
      SCOPED_TRACE(testing::Message() << "level " << level << " screen " << screen);
      // Reloading the street wipes the previous screen's obstacles, which would otherwise be
      // counted again.
      rig.device.LoadPicture("bg._dt");
      s.level = static_cast<std::int16_t>(level);
      s.screenNumber = static_cast<std::int16_t>(screen);
      // False means that no bail took place; with x = 1 no rule can hold, so this call only draws.
      EXPECT_FALSE(DrawLevelObstacles(rig.game));
      int expected = 0;
      for (const DrawnObstacle& d : kDrawn) {
        if (d.level != level || d.screen != screen) continue;
        const std::uint8_t colour = test::FixtureSpriteColour(ObstacleSlot(d.obstacle));
        // The spike alone is combined with the street by exclusive-or.
        const std::uint8_t seen = d.obstacle == O::kSpike ? street ^ colour : colour;
        EXPECT_EQ(rig.device.frame().At(d.x, d.y), seen) << ObstacleSlot(d.obstacle);
        // A second point, three pixels further in both directions, shows that the sprite extends
        // right and down from its position.
        EXPECT_EQ(rig.device.frame().At(d.x + 3, d.y + 3), seen) << ObstacleSlot(d.obstacle);
        // Adding up whole squares is right only while no two sprites overlap. The tightest case is
        // the stack of cans on level 5 screen 5, at x = 200, 210 and 220 with rows 10 pixels
        // apart, so the fixture sprite must not be larger than 10 by 10.
        expected += test::kFixtureSpriteSize * test::kFixtureSpriteSize;
      }
      EXPECT_EQ(PixelsNotStreet(), expected);
      // Height and score are unchanged after each screen, so drawing alone touches neither.
      EXPECT_EQ(s.skaterY, 145);
      EXPECT_EQ(s.score, 0);
    }
}

TEST_F(ObstacleRig, LevelsAndScreensOutsideOneToFiveDoNothing) {
  // One step outside each end of both ranges, and a negative level in case a table index is
  // computed from it.
  const std::pair<int, int> outside[] = {{0, 1}, {6, 1}, {1, 0}, {1, 6}, {-1, 3}};
  for (auto [level, screen] : outside) {
    rig.device.LoadPicture("bg._dt");
    s.level = static_cast<std::int16_t>(level);
    s.screenNumber = static_cast<std::int16_t>(screen);
    // At x = 169 and y = 145 the trash can on level 1 screen 1 causes a bail. If a number out of
    // range were mapped to that screen, x would come back as 1.
    s.skaterX = 169;
    EXPECT_FALSE(DrawLevelObstacles(rig.game));
    EXPECT_EQ(PixelsNotStreet(), 0);
    EXPECT_EQ(s.skaterX, 169);
  }
}

// --- The rules, one frame at a time ---

struct RuleCase {
  // Also becomes the last part of the test's name, so it may hold only letters and digits and must
  // be unique in the table.
  const char* name;
  // The state before the frame: x, y and ollieActive are copied into the game state as they stand.
  int level, screen, x, y, ollieActive;
  bool bails;
  int yAfter;
  // What the frame adds to the score, not the score itself.
  int points;
};

// googletest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RuleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Each row is one frame, chosen at an edge or where rules meet. At x = 223 on level 1 screen 3,
// the ride of step 4 sets y to 126, then the landing of step 5 sets it to 145 and adds 100: the
// later step wins. At x = 199 on level 2 screen 2, the bonus of step 3 pays 100 before the bail of
// step 6, and the points stay. At x = 181 on level 2 screen 4 the ride has ended at 179 and the
// landing waits at 231, so y stays 126.
const RuleCase kRules[] = {
    {"TrashBailOnTheGround", 1, 1, 169, 145, 0, true, 145, 0},
    {"TrashPassedInTheAir", 1, 1, 169, 115, 0, false, 115, 0},
    {"OnTheTrash", 1, 1, 171, 115, 0, false, 126, 0},
    {"LandingHasNoUpperBound", 1, 1, 269, 126, 0, false, 145, 100},
    {"RailBailAt69", 1, 2, 69, 145, 0, true, 145, 0},
    {"RailLanding", 1, 2, 197, 126, 0, false, 145, 150},
    {"LaterLandingWinsOverRide", 1, 3, 223, 126, 0, false, 145, 100},
    {"RampRide", 1, 3, 71, 145, 0, false, 136, 0},
    {"BonusWhileRidingTheTrash", 2, 1, 199, 115, 0, false, 126, 100},
    {"BonusThenBail", 2, 2, 199, 145, 0, true, 145, 100},
    {"BonusOverTheSecondSpike", 2, 2, 229, 115, 0, false, 115, 100},
    {"GroundLandingWithoutOllie", 2, 3, 101, 126, 0, false, 145, 100},
    {"NoLandingDuringAnOllie", 2, 3, 101, 115, 1, false, 115, 0},
    {"RideOverTheWindowsEnd", 2, 4, 181, 126, 0, false, 126, 0},
    // The bails that test y > 125: low enough is caught, 125 and above pass.
    {"CarCatchesTheGround", 4, 2, 71, 145, 0, true, 145, 0},
    {"CarCatchesAShuvIt", 4, 2, 71, 140, 0, true, 140, 0},
    {"CarCatchesALateKickflip", 4, 2, 71, 135, 0, true, 135, 0},
    {"CarCatches126", 4, 2, 71, 126, 0, true, 126, 0},
    {"CarPassesAnIndy", 4, 2, 71, 125, 0, false, 116, 0},
    {"CarPassesAnOllie", 4, 2, 71, 115, 0, false, 116, 0},
    {"CarLanding", 4, 2, 203, 116, 0, false, 145, 300},
    {"FirstCarCatchesTheGround", 4, 5, 21, 145, 0, true, 145, 0},
    {"FirstCarPassesAnOllie", 4, 5, 21, 115, 0, false, 116, 0},
    {"DropBetweenTheCars", 4, 5, 153, 116, 0, false, 145, 0},
    {"SecondCarOnTheGround", 4, 5, 191, 145, 0, true, 145, 0},
    {"SecondCarRide", 4, 5, 193, 135, 0, false, 116, 0},
    // After a bail x is 1: the ride that starts at the same place does nothing.
    {"BailAtTheRidesStart", 3, 3, 143, 145, 0, true, 145, 0},
    {"BenchRideWithoutBail", 4, 3, 51, 140, 0, false, 126, 0},
    {"BeerCansAreScenery", 5, 5, 211, 145, 0, false, 145, 0},
};

// Takes only the parameter half from googletest, because ObstacleRig already derives from Test.
// Using TestWithParam here would bring in Test a second time.
class RuleTable : public ObstacleRig, public ::testing::WithParamInterface<RuleCase> {};

// Runs one frame for each row of kRules and checks the return value, lives, position and score
// together, so a rule that fires wrongly shows up even if the height comes out right.
TEST_P(RuleTable, AppliesTheRulesInOrder) {
  const RuleCase& c = GetParam();
  s.level = static_cast<std::int16_t>(c.level);
  s.screenNumber = static_cast<std::int16_t>(c.screen);
  s.skaterX = static_cast<std::int16_t>(c.x);
  s.skaterY = static_cast<std::int16_t>(c.y);
  // Matters to the landing on level 2 screen 3, which is guarded by "ollieActive = 0": x = 101
  // lands with 0 and stays at its height with 1.
  s.ollieActive = static_cast<std::int16_t>(c.ollieActive);
  s.lives = 3;
  // Starting from 40 shows that points are added to the score; a rule that set the score would
  // give 100 instead of 140.
  s.score = 40;
  // Answers a bail at once; left in the queue when none happens.
  rig.Press(0, keys::kSpace);
  rig.device.LoadPicture("bg._dt");
  EXPECT_EQ(DrawLevelObstacles(rig.game), c.bails);
  EXPECT_EQ(s.lives, c.bails ? 2 : 3);
  // A bail puts the skater back at x = 1 and the remaining steps see that value; without a bail no
  // rule moves x.
  EXPECT_EQ(s.skaterX, c.bails ? 1 : c.x);
  EXPECT_EQ(s.skaterY, c.yAfter);
  EXPECT_EQ(s.score, 40 + c.points);
}

// The generator names each test after its row, so a failure or a filter shows CarCatches126
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Rules, RuleTable, ::testing::ValuesIn(kRules),
                         [](const auto& p) { return std::string(p.param.name); });

// Shows that a bail does not end the frame's drawing. On level 2 screen 2 the steps run spike,
// bail, bonus, spike, so the blue fill comes between the two spikes: it covers the first, and the
// second is drawn on top of it.
TEST_F(ObstacleRig, ObstaclesAfterABailAreDrawnOverTheBlueFrame) {
  s.level = 2;
  s.screenNumber = 2;
  // x = 91 is the first position of the bail at step 2; its other condition, y = 145, comes from
  // the fixture.
  s.skaterX = 91;
  s.lives = 3;
  // Queued beforehand so that the bail finds its Space waiting and returns without showing the
  // panel.
  rig.Press(0, keys::kSpace);
  rig.device.LoadPicture("bg._dt");
  EXPECT_TRUE(DrawLevelObstacles(rig.game));
  const std::uint8_t spike = test::FixtureSpriteColour(ObstacleSlot(O::kSpike));
  EXPECT_EQ(rig.device.frame().At(120, 186), 9) << "drawn before the bail, covered by it";
  // The spike is combined by exclusive-or with what lies beneath it, which is now the blue 9 and
  // no longer the street colour.
  EXPECT_EQ(rig.device.frame().At(220, 186), 9 ^ spike) << "drawn after the bail";
  EXPECT_EQ(s.lives, 2) << "one bail per frame";
}

}  // namespace
}  // namespace zwerk
