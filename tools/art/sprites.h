#pragma once
// The sprites that are not skaters: obstacles, the policeman and the portraits.
#include "tools/art/canvas.h"

namespace zwerk::art {

// Obstacle `slot` (52..63) ready to be written; copy-drawn ones carry the street
// under them, the spike holds exclusive-or values against the street.
Canvas ObstacleSprite(int slot);
Canvas CopSprite();
// Portrait of character 1..6 as it should look on the select screen; the
// monk's exclusive-or values are made from this by the data set.
Canvas PortraitSprite(int character);

}  // namespace zwerk::art
