#pragma once
// Pose sprites that can be told apart on the frame: the standing pose is 6x6,
// every other pose 3x3 in its top-left corner, so a pose drawn over the
// standing one leaves the standing one's far corner showing.
#include <string>

#include "game/game.h"

namespace zwerk::test {

inline constexpr int kStandingSize = 6;
inline constexpr int kPoseSize = 3;

// Fills the riding slots of every character with such sprites.
void InstallPoseSprites(SpriteSlots& slots);

// What is drawn at (x, y) for `character`: "" for nothing, a pose name
// ("stand", "oll1", "oll2", "flip1", "flip2", "indy", "imposs", "shuv1",
// "shuv2"), or "stand+" and the pose drawn over the standing pose.
std::string PosesAt(const Frame& frame, int character, int x, int y);

// Number of pixels that are not colour 0.
int InkedPixels(const Frame& frame);

}  // namespace zwerk::test
