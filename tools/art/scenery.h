#pragma once
// Building blocks of the full-screen pictures: skies, walls, windows, signs.
#include <cstdint>
#include <string_view>

#include "tools/art/canvas.h"
#include "tools/art/colours.h"

namespace zwerk::art {

// A vertical gradient through `ramp` (top .. bottom), ordered-dithered.
void VerticalGradient(Canvas& c, int x1, int y1, int x2, int y2, const Ramp& ramp);
// Bricks with mortar; `ramp` dark .. light, the mortar a separate colour.
void BrickWall(Canvas& c, int x1, int y1, int x2, int y2, const Ramp& ramp, std::uint8_t mortar);
// Horizontal siding boards.
void Siding(Canvas& c, int x1, int y1, int x2, int y2, const Ramp& ramp);
// A framed window with sky reflections; `lit` puts a warm light inside.
void Window(Canvas& c, int x, int y, int w, int h, bool lit);
// A big shop window with a frame and a sill.
void ShopWindow(Canvas& c, int x, int y, int w, int h);
// A striped awning over (x .. x+w-1), hanging from y with depth h.
void Awning(Canvas& c, int x, int y, int w, int h, std::uint8_t a, std::uint8_t b);
// A door with panels and a knob.
void Door(Canvas& c, int x, int y, int w, int h, const Ramp& wood);
// A raised panel with a bevelled edge: light top-left, dark bottom-right.
void BevelBox(Canvas& c, int x1, int y1, int x2, int y2, std::uint8_t face, std::uint8_t light,
              std::uint8_t dark);
// A fluffy cloud.
void Cloud(Canvas& c, int cx, int cy, int size);

}  // namespace zwerk::art
