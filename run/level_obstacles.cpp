// DrawLevelObstacles: one pass over the current screen's steps.
#include "run/bail.h"
#include "run/level_layouts.h"

namespace zwerk {

namespace {

using layout::GuardField;
using layout::Step;
using layout::StepKind;

// Both conditions must hold; the guard is read only once the x condition does.
bool Holds(const Step& step, const GameState& s) {
  if (!step.x.Holds(s.skaterX)) return false;
  switch (step.guard.field) {
    case GuardField::kNone:
      return true;
    case GuardField::kSkaterY:
      return step.guard.test.Holds(s.skaterY);
    case GuardField::kOllieActive:
      return step.guard.test.Holds(s.ollieActive);
  }
  return false;
}

}  // namespace

bool DrawLevelObstacles(Game& game) {
  GameState& s = game.state;
  bool bailed = false;
  // The layout is chosen once, before the first step runs, while the conditions read the state
  // afresh at each step.
  for (const Step& step : ScreenLayout(s.level, s.screenNumber)) {
    // Draw steps carry no condition and are finished here.
    if (step.kind == StepKind::kDraw) {
      const SpriteSlot& slot = game.slots[static_cast<std::size_t>(ObstacleSlot(step.obstacle))];
      game.device.DrawSprite(slot, step.drawX, step.drawY, ObstacleAction(step.obstacle));
      continue;
    }
    if (!Holds(step, s)) continue;
    switch (step.kind) {
      case StepKind::kBail:
        // The steps after it still run, with skaterX now 1.
        Bail(game);
        // Stays true for the rest of the pass, whatever later steps do.
        bailed = true;
        break;
      case StepKind::kRide:
      case StepKind::kDrop:
        // The table supplies the height: a ride its own, such as 126, a drop 145.
        s.skaterY = static_cast<std::int16_t>(step.height);
        break;
      case StepKind::kLanding:
        s.skaterY = static_cast<std::int16_t>(step.height);
        s.score = Add16(s.score, step.points);
        break;
      case StepKind::kBonus:
        s.score = Add16(s.score, step.points);
        break;
      // Not reached, as draw steps were handled above; it completes the switch.
      case StepKind::kDraw:
        break;
    }
  }
  return bailed;
}

}  // namespace zwerk
