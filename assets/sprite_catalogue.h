#pragma once
// The 65 sprite slots: what fills each, how large it is, how it is drawn, and
// which slot shows which character in which pose. The rest of the game asks
// these tables; no slot number is written anywhere else.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "device/sprite_slot.h"

namespace zwerk {

class Device;

inline constexpr int kSpriteSlotCount = 65;
using SpriteSlots = std::array<SpriteSlot, kSpriteSlotCount>;

enum class Pose { kStanding, kOllie1, kOllie2, kFlip1, kFlip2, kIndy, kImpossible, kShuv1, kShuv2 };
inline constexpr int kPoseCount = 9;

// Obstacles and the intro's policeman, by slot.
enum class Obstacle {
  kRail = 52,
  kBench = 53,
  kTrash = 54,
  kSmallRamp = 55,
  kSpike = 56,
  kBeer = 57,
  kGrindBlock = 58,
  kLargeRamp = 59,
  kCar = 60,
  kSpill = 61,
  kHydrant = 62,
  kBracket = 63,
};
inline constexpr int kCopSlot = 64;

struct CharacterInfo {
  int character;    // 1..6
  char fileLetter;  // begins every file name of the character
  int portraitSlot;
  DrawAction portraitAction;
};
const std::array<CharacterInfo, 6>& Characters();
const CharacterInfo& Character(int character);  // 1..6

// Character 1..5 in a pose; the Skating Monk (6) has one sprite for every pose.
int PoseSlot(int character, Pose pose);
int ObstacleSlot(Obstacle obstacle);
DrawAction ObstacleAction(Obstacle obstacle);

// Capacity in 16-bit words of each slot, in slot order.
int SlotCapacityWords(int slot);

struct SpriteFile {
  std::string name;
  int slot;
};
// The files in the order the two loaders read them.
const std::vector<SpriteFile>& SkaterSpriteFiles();
const std::vector<SpriteFile>& ObstacleSpriteFiles();

// Sizes every slot to its capacity, in slot order.
void SizeSpriteSlots(SpriteSlots& slots);
void LoadSkaterSprites(Device& device, SpriteSlots& slots);
void LoadObstacleSprites(Device& device, SpriteSlots& slots);
// The three in start-up order: size every slot, then both loaders.
void SizeAndLoadSprites(Device& device, SpriteSlots& slots);

}  // namespace zwerk
