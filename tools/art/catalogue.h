#pragma once
// What the game expects of every sprite file and where it draws each one: the
// slots, their capacities and draw actions, and the fixed drawing sites.
#include <string>
#include <vector>

#include "device/sprite_slot.h"

namespace zwerk::art {

struct SpriteFileInfo {
  std::string name;
  int slot = 0;
  int words = 0;  // the slot's capacity in 16-bit words
  DrawAction action = DrawAction::kCopy;
};

// All 65 sprite files in slot order.
const std::vector<SpriteFileInfo>& SpriteFiles();
const SpriteFileInfo& SpriteBySlot(int slot);

// Character numbers 1..6 and the nine poses of characters 1..5.
inline constexpr char kCharacterLetters[] = "KWNJYM";
inline constexpr int kPoseCount = 9;
inline constexpr const char* kPoseWords[kPoseCount] = {"STAND", "OLL1",   "OLL2",  "FLIP1", "FLIP2",
                                                       "INDY",  "IMPOSS", "SHUV1", "SHUV2"};
int PortraitSlot(int character);
int PoseSlot(int character, int pose);  // character 6 has slot 50 for every pose

// One draw of a sprite at a fixed point.
struct Draw {
  int slot = 0;
  int x = 0, y = 0;
};

// A screen of the run: its obstacle draws, in the game's order, and a skater
// placement that shows it being ridden (for the previews).
struct LevelScreen {
  int level = 0, screen = 0;
  std::vector<Draw> obstacles;
  int rider_x = 0, rider_y = 145, rider_pose = 0;
};
const std::vector<LevelScreen>& LevelScreens();

// Where the skater sprites are drawn in a run.
inline constexpr int kSkaterMinX = 1, kSkaterMaxX = 269;
inline constexpr int kSkaterMinY = 115, kSkaterMaxY = 145;
// Heights of the top of a skater riding on things (and on the ground).
inline constexpr int kRideOnTop176 = 126, kRideOnSmallRamp = 136, kRideOnCar = 116;
inline constexpr int kGroundY = 145;

// Fixed draws of the select screen and the intro.
inline constexpr int kPortraitX = 125, kPortraitY = 50;
struct SceneDraw {
  std::string picture;
  Draw draw;
};
const std::vector<SceneDraw>& IntroDraws();

}  // namespace zwerk::art
