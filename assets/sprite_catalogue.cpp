/*
 * Fixed tables tie characters, poses and obstacles to numbered sprite slots, and everything else
 * here is worked out from them. Slots 0 to 4 hold five portraits, 5 to 49 their riding poses, 50
 * and 51 the sixth character's riding sprite and portrait, 52 to 63 the obstacles and 64 the
 * policeman. The file lists are built from the same lookups that drawing code can call, so loading
 * and drawing agree on a slot. Slots must be sized before files are loaded into them.
 */
#include "assets/sprite_catalogue.h"

#include <stdexcept>

#include "device/device.h"

namespace zwerk {

namespace {

// Character looks entries up by position, so number n must stay at index n - 1.
constexpr std::array<CharacterInfo, 6> kCharacters = {{
    {1, 'K', 0, DrawAction::kCopy},
    {2, 'W', 1, DrawAction::kCopy},
    {3, 'N', 2, DrawAction::kCopy},
    {4, 'J', 3, DrawAction::kCopy},
    {5, 'Y', 4, DrawAction::kCopy},
    {6, 'M', 51, DrawAction::kXor},
}};

// File words of the nine poses, in pose order.
constexpr std::array<const char*, kPoseCount> kPoseWords = {
    "STAND", "OLL1", "OLL2", "FLIP1", "FLIP2", "INDY", "IMPOSS", "SHUV1", "SHUV2"};

// Five characters with nine poses each fill 45 slots from here, 5 to 49, which is why the sixth
// character's single sprite comes at 50.
constexpr int kFirstRidingSlot = 5;
constexpr int kMonkRidingSlot = 50;

// Both ends belong to the range.
struct CapacityRange {
  int firstSlot, lastSlot, words;
};
// The ranges cover 0 to 64 without a gap. SizeSpriteSlots relies on this, since a slot outside
// them makes SlotCapacityWords throw.
constexpr CapacityRange kCapacities[] = {
    {0, 51, 1501}, {52, 52, 1101}, {53, 53, 1101}, {54, 54, 201},  {55, 55, 201},
    {56, 56, 151}, {57, 57, 151},  {58, 58, 1101}, {59, 59, 335},  {60, 60, 1641},
    {61, 61, 151}, {62, 62, 151},  {63, 63, 1101}, {64, 64, 1501},
};

struct ObstacleInfo {
  Obstacle obstacle;
  const char* file;
  DrawAction action;
};
// In load order.
constexpr ObstacleInfo kObstacles[] = {
    {Obstacle::kRail, "RAIL.SK8", DrawAction::kCopy},
    {Obstacle::kTrash, "TRASH.SK8", DrawAction::kCopy},
    {Obstacle::kSmallRamp, "SMRAMP.SK8", DrawAction::kCopy},
    {Obstacle::kBeer, "BEER.SK8", DrawAction::kCopy},
    {Obstacle::kSpike, "SPIKE.SK8", DrawAction::kXor},
    {Obstacle::kGrindBlock, "GBLOCK.SK8", DrawAction::kCopy},
    {Obstacle::kLargeRamp, "LGRAMP.SK8", DrawAction::kCopy},
    {Obstacle::kCar, "CAR.SK8", DrawAction::kCopy},
    {Obstacle::kSpill, "SPILL.SK8", DrawAction::kCopy},
    {Obstacle::kBracket, "BRACK.SK8", DrawAction::kCopy},
    {Obstacle::kBench, "BENCH.SK8", DrawAction::kCopy},
    {Obstacle::kHydrant, "HYDRANT.SK8", DrawAction::kCopy},
};
constexpr const char* kCopFile = "COP.PUT";

// Gives 52 files: five portraits, 45 poses, then the two of character 6. A name is letter, pose
// word and extension, so character 2 in kFlip1 is WFLIP1.PUT in slot 17.
std::vector<SpriteFile> BuildSkaterFiles() {
  std::vector<SpriteFile> files;
  for (int k = 1; k <= 5; ++k)
    files.push_back(
        {std::string(1, Character(k).fileLetter) + "STAND.BSV", Character(k).portraitSlot});
  for (int k = 1; k <= 5; ++k)
    for (int p = 0; p < kPoseCount; ++p)
      files.push_back({std::string(1, Character(k).fileLetter) + kPoseWords[p] + ".PUT",
                       PoseSlot(k, static_cast<Pose>(p))});
  files.push_back({"MSTAND.BSV", Character(6).portraitSlot});
  files.push_back({"MSTAND.PUT", kMonkRidingSlot});
  return files;
}

// Follows the table's order, not slot order: TRASH.SK8 for slot 54 comes before BENCH.SK8 for slot
// 53.
std::vector<SpriteFile> BuildObstacleFiles() {
  std::vector<SpriteFile> files;
  for (const ObstacleInfo& o : kObstacles) files.push_back({o.file, ObstacleSlot(o.obstacle)});
  files.push_back({kCopFile, kCopSlot});
  return files;
}

}  // namespace

const std::array<CharacterInfo, 6>& Characters() { return kCharacters; }

// The reference points into a constant table and stays valid for the whole program.
const CharacterInfo& Character(int character) {
  if (character < 1 || character > 6) throw std::out_of_range("no such character");
  return kCharacters[static_cast<std::size_t>(character - 1)];
}

// Character 6 is answered first, whatever the pose, because the formula would put it at 50 plus
// the pose and run into other slots. For character 2 in kFlip1 it gives 5 + 9 * 1 + 3 = 17.
int PoseSlot(int character, Pose pose) {
  if (character == 6) return kMonkRidingSlot;
  if (character < 1 || character > 5) throw std::out_of_range("no such character");
  return kFirstRidingSlot + kPoseCount * (character - 1) + static_cast<int>(pose);
}

// The enum values are the slot numbers themselves, so renumbering an obstacle moves its sprite and
// must be matched in kCapacities.
int ObstacleSlot(Obstacle obstacle) { return static_cast<int>(obstacle); }

DrawAction ObstacleAction(Obstacle obstacle) {
  for (const ObstacleInfo& o : kObstacles)
    if (o.obstacle == obstacle) return o.action;
  throw std::out_of_range("no such obstacle");
}

int SlotCapacityWords(int slot) {
  for (const CapacityRange& r : kCapacities)
    if (slot >= r.firstSlot && slot <= r.lastSlot) return r.words;
  throw std::out_of_range("no such sprite slot");
}

// Built on the first call and kept, so later calls return the same list.
const std::vector<SpriteFile>& SkaterSpriteFiles() {
  static const std::vector<SpriteFile> files = BuildSkaterFiles();
  return files;
}

const std::vector<SpriteFile>& ObstacleSpriteFiles() {
  static const std::vector<SpriteFile> files = BuildObstacleFiles();
  return files;
}

// Puts a new slot in place of each old one, so a sprite loaded earlier is lost and must be loaded
// again.
void SizeSpriteSlots(SpriteSlots& slots) {
  for (int i = 0; i < kSpriteSlotCount; ++i)
    slots[static_cast<std::size_t>(i)] = SpriteSlot(static_cast<std::size_t>(SlotCapacityWords(i)));
}

void LoadSkaterSprites(Device& device, SpriteSlots& slots) {
  for (const SpriteFile& f : SkaterSpriteFiles())
    device.LoadSprite(f.name, slots[static_cast<std::size_t>(f.slot)]);
}

void LoadObstacleSprites(Device& device, SpriteSlots& slots) {
  for (const SpriteFile& f : ObstacleSpriteFiles())
    device.LoadSprite(f.name, slots[static_cast<std::size_t>(f.slot)]);
}

void SizeAndLoadSprites(Device& device, SpriteSlots& slots) {
  SizeSpriteSlots(slots);
  LoadSkaterSprites(device, slots);
  LoadObstacleSprites(device, slots);
}

}  // namespace zwerk
