#pragma once
// The five levels of five screens: what each screen draws over the street and
// the rules that make the skater bail, ride, land, drop or earn a bonus.
#include <span>

#include "run/layout_step.h"
#include "game/game.h"

namespace zwerk {

// The steps of one screen in order; empty for a level or screen outside 1..5.
std::span<const layout::Step> ScreenLayout(int level, int screen);

// Whether a rule step's condition on skaterX holds at x (its other condition aside).
bool XConditionHolds(const layout::Step& step, int x);

// Runs the steps of the current level and screen once, each on the values the
// steps before it left. Returns true when a bail rule called Bail.
bool DrawLevelObstacles(Game& game);

}  // namespace zwerk
