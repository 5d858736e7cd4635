#pragma once
// The steps a screen's layout is made of, and a small notation for writing
// them the way the level designer wrote the rules:
//   Draw(Obstacle::kTrash, 200, 176)
//   Bail(X == 169, Y == 145)
//   Ride(X >= 170 && X < 220, 126)
//   Landing(X >= 220, 100)
#include <array>
#include <stdexcept>

#include "assets/sprite_catalogue.h"

namespace zwerk::layout {

enum class Compare { kEqual, kAtLeast, kAbove, kBelow };

struct Test {
  Compare compare = Compare::kEqual;
  int value = 0;

  constexpr bool Holds(int v) const {
    switch (compare) {
      case Compare::kEqual:
        return v == value;
      case Compare::kAtLeast:
        return v >= value;
      case Compare::kAbove:
        return v > value;
      case Compare::kBelow:
        return v < value;
    }
    return false;
  }
};

// A condition on skaterX: one test, or two that must both hold.
struct XCondition {
  std::array<Test, 2> tests{};
  int count = 0;

  constexpr bool Holds(int x) const {
    for (int i = 0; i < count; ++i)
      if (!tests[static_cast<std::size_t>(i)].Holds(x)) return false;
    return true;
  }
};

constexpr XCondition operator&&(XCondition a, XCondition b) {
  if (a.count + b.count > 2) throw std::logic_error("an x condition has at most two tests");
  for (int i = 0; i < b.count; ++i)
    a.tests[static_cast<std::size_t>(a.count++)] = b.tests[static_cast<std::size_t>(i)];
  return a;
}

// The optional second condition of a rule: on skaterY or on ollieActive.
enum class GuardField { kNone, kSkaterY, kOllieActive };

struct Guard {
  GuardField field = GuardField::kNone;
  Test test{};
};

struct XName {};
struct YName {};
struct OllieActiveName {};
inline constexpr XName X{};
inline constexpr YName Y{};
inline constexpr OllieActiveName OllieActive{};

constexpr XCondition OneTest(Compare c, int v) {
  XCondition x;
  x.tests[0] = {c, v};
  x.count = 1;
  return x;
}
constexpr XCondition operator==(XName, int v) { return OneTest(Compare::kEqual, v); }
constexpr XCondition operator>=(XName, int v) { return OneTest(Compare::kAtLeast, v); }
constexpr XCondition operator>(XName, int v) { return OneTest(Compare::kAbove, v); }
constexpr XCondition operator<(XName, int v) { return OneTest(Compare::kBelow, v); }
constexpr Guard operator==(YName, int v) { return {GuardField::kSkaterY, {Compare::kEqual, v}}; }
constexpr Guard operator>(YName, int v) { return {GuardField::kSkaterY, {Compare::kAbove, v}}; }
constexpr Guard operator==(OllieActiveName, int v) {
  return {GuardField::kOllieActive, {Compare::kEqual, v}};
}

enum class StepKind { kDraw, kBail, kRide, kLanding, kDrop, kBonus };

struct Step {
  StepKind kind = StepKind::kDraw;
  // Draw steps.
  Obstacle obstacle = Obstacle::kRail;
  int drawX = 0, drawY = 0;
  // Rule steps.
  XCondition x{};
  Guard guard{};
  int height = 0;  // ride: the new skaterY
  int points = 0;  // landing and bonus
};

inline constexpr int kLandingY = 145;

constexpr Step Draw(Obstacle o, int x, int y) {
  Step s;
  s.obstacle = o;
  s.drawX = x;
  s.drawY = y;
  return s;
}

constexpr Step Rule(StepKind kind, XCondition x, Guard guard, int height, int points) {
  Step s;
  s.kind = kind;
  s.x = x;
  s.guard = guard;
  s.height = height;
  s.points = points;
  return s;
}

constexpr Step Bail(XCondition x, Guard guard) { return Rule(StepKind::kBail, x, guard, 0, 0); }
constexpr Step Ride(XCondition x, int height) { return Rule(StepKind::kRide, x, {}, height, 0); }
// A landing puts the skater back on the ground and pays.
constexpr Step Landing(XCondition x, int points) {
  return Rule(StepKind::kLanding, x, {}, kLandingY, points);
}
constexpr Step Landing(XCondition x, Guard guard, int points) {
  return Rule(StepKind::kLanding, x, guard, kLandingY, points);
}
constexpr Step Drop(XCondition x) { return Rule(StepKind::kDrop, x, {}, kLandingY, 0); }
constexpr Step Bonus(XCondition x, int points) { return Rule(StepKind::kBonus, x, {}, 0, points); }

}  // namespace zwerk::layout
