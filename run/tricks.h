#pragma once
// The skater's five tricks: which pose is drawn, which key starts or turns a
// trick, and how each frame moves the tricks on.
#include "game/game.h"

namespace zwerk {

// Ground height: the top edge of a skater riding on the street.
inline constexpr std::int16_t kGroundY = 145;

// Draws the pose sprites of the tricks in progress at (skaterX, skaterY).
void DrawSkater(Game& game);
// Starts an ollie, or turns one into another trick, from lastKey.
void StartTricks(GameState& state);
// Sets the trick heights, counts the tricks on, pays the completed ones and
// counts the cooldown down.
void AdvanceTricks(GameState& state);

}  // namespace zwerk
