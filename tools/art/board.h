#pragma once
// Skateboards in every view the tricks need, from small text grids.
#include <cstdint>

#include "tools/art/canvas.h"
#include "tools/art/figure.h"

namespace zwerk::art {

struct BoardColours {
  std::uint8_t grip, grip_fleck, deck, deck_dark, stripe, truck, wheel, wheel_dark;
};
BoardColours BoardColoursFor(const Look& look);

// Draws the board of `view` into a 32x50 rider sprite, wheels or deck on row 49.
void DrawBoard(Canvas& sprite, BoardView view, const BoardColours& colours);

}  // namespace zwerk::art
