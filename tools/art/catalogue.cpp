/*
 * Gathers what the art tools need to know about the game: a table of sprite files by slot, the
 * screens of the run and the fixed intro draws. The first two are built from the game's own
 * catalogue and layouts, so they follow it when it changes; the rider spots and intro draws are
 * written out here. Each table is a function-local static, built at the first call and then shared
 * by reference.
 */
#include "tools/art/catalogue.h"

#include <stdexcept>

#include "assets/sprite_catalogue.h"
#include "run/level_layouts.h"

namespace zwerk::art {
namespace {

// The game's own catalogue says which file fills which slot, how big the slot
// is and how it is drawn; the art follows it.
std::vector<SpriteFileInfo> BuildFiles() {
  // Sized in full first, so each file can be stored at its own slot number whatever order the
  // lists come in. A slot no list names keeps the default entry.
  std::vector<SpriteFileInfo> files(kSpriteSlotCount);
  auto add = [&](const SpriteFile& f) {
    DrawAction action = DrawAction::kCopy;
    for (const CharacterInfo& c : Characters())
      if (c.portraitSlot == f.slot) action = c.portraitAction;
    // In this range the slot number doubles as the Obstacle value, and the obstacle's action
    // overrides what was chosen above.
    if (f.slot >= 52 && f.slot <= 63) action = ObstacleAction(static_cast<Obstacle>(f.slot));
    files[static_cast<std::size_t>(f.slot)] = {f.name, f.slot, SlotCapacityWords(f.slot), action};
  };
  for (const SpriteFile& f : SkaterSpriteFiles()) add(f);
  for (const SpriteFile& f : ObstacleSpriteFiles()) add(f);
  return files;
}

// Where the preview shows the skater on each screen: x, y and pose.
struct RiderSpot {
  int x, y, pose;
};
// Rows are levels and columns screens, both counted from 1 outside: level 2, screen 2 is [1][1],
// pose 5 at (201, 125).
constexpr RiderSpot kRiderSpots[5][5] = {
    {{185, 126, 0}, {131, 126, 0}, {77, 136, 0}, {101, 115, 2}, {215, 126, 0}},
    {{111, 115, 1}, {201, 125, 5}, {81, 136, 0}, {151, 126, 0}, {171, 116, 0}},
    {{101, 125, 3}, {141, 126, 0}, {201, 126, 0}, {131, 135, 7}, {181, 126, 0}},
    {{81, 125, 4}, {131, 116, 0}, {161, 126, 0}, {91, 115, 6}, {71, 116, 0}},
    {{121, 126, 0}, {201, 135, 8}, {161, 126, 0}, {75, 136, 0}, {101, 145, 0}},
};

std::vector<LevelScreen> BuildLayouts() {
  std::vector<LevelScreen> layouts;
  for (int level = 1; level <= 5; ++level)
    for (int screen = 1; screen <= 5; ++screen) {
      LevelScreen s;
      s.level = level;
      s.screen = screen;
      // Only draw steps are kept, in the layout's order, so later obstacles still paint over
      // earlier ones.
      for (const layout::Step& step : zwerk::ScreenLayout(level, screen))
        if (step.kind == layout::StepKind::kDraw)
          s.obstacles.push_back({static_cast<int>(step.obstacle), step.drawX, step.drawY});
      const RiderSpot& r = kRiderSpots[level - 1][screen - 1];
      s.rider_x = r.x;
      s.rider_y = r.y;
      s.rider_pose = r.pose;
      layouts.push_back(s);
    }
  return layouts;
}

}  // namespace

const std::vector<SpriteFileInfo>& SpriteFiles() {
  static const std::vector<SpriteFileInfo> files = BuildFiles();
  return files;
}

const SpriteFileInfo& SpriteBySlot(int slot) {
  // Checked before the lookup, because the vector's operator[] does no range check of its own.
  if (slot < 0 || slot >= 65) throw std::out_of_range("no sprite slot " + std::to_string(slot));
  return SpriteFiles()[static_cast<std::size_t>(slot)];
}

int PortraitSlot(int character) { return Character(character).portraitSlot; }

int PoseSlot(int character, int pose) {
  // The qualifier picks the game's function over this one of the same name.
  return zwerk::PoseSlot(character, static_cast<Pose>(pose));
}

const std::vector<LevelScreen>& LevelScreens() {
  static const std::vector<LevelScreen> layouts = BuildLayouts();
  return layouts;
}

const std::vector<SceneDraw>& IntroDraws() {
  static const std::vector<SceneDraw> draws = {
      {"shop._dt", {5, 100, 145}}, {"shop._dt", {14, 150, 145}}, {"shop._dt", {64, 270, 145}},
      {"bg._dt", {5, 150, 145}},   {"bg._dt", {14, 200, 145}},
  };
  return draws;
}

}  // namespace zwerk::art
