#pragma once
// Lettering for the pictures: the game's own 8x8 font, scaled up, shaded and outlined.
#include <cstdint>
#include <string_view>

#include "tools/art/canvas.h"
#include "tools/art/colours.h"

namespace zwerk::art {

struct TextStyle {
  int scale = 1;     // 1, 2, 3 or 4; 2 and 4 are smoothed with Scale2x
  Ramp fill;         // top of the letters .. bottom (at least one entry)
  int outline = -1;  // colour of a one-pixel outline, or -1 for none
  int shadow = -1;   // colour of a drop shadow, or -1
  int shadow_dx = 1, shadow_dy = 1;
  int highlight = -1;  // colour for the letters' top edges, or -1
};

// Width in pixels of `text` at `scale` (outline and shadow not counted).
int TextWidth(std::string_view text, int scale);
// Draws `text` with its top-left at (x, y).
void DrawText(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style);
// Draws `text` centred on x = cx.
void DrawTextCentred(Canvas& canvas, int cx, int y, std::string_view text, const TextStyle& style);

}  // namespace zwerk::art
