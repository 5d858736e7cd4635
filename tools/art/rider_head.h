#pragma once
// A riding sprite's head, about eight pixels across: skin in three flat tones,
// an eye, nose and mouth looking the way the board goes, and each character's
// hair or hat cut to match their portrait.
#include "tools/art/canvas.h"
#include "tools/art/figure.h"

namespace zwerk::art {

// Three flat skin tones, dark to light, for the head, arms and legs.
Material SkinOf(const Look& look);
void DrawRiderHead(Canvas& c, const Look& look, Point head, Point neck);

}  // namespace zwerk::art
