#include "run/tricks.h"

#include <climits>

#include "device/key_string.h"

namespace zwerk {

namespace {

using Field = std::int16_t GameState::*;

// A range of counter values, both ends included; empty unless given.
struct Band {
  int from = 1, to = 0;
  constexpr bool Contains(int counter) const { return counter >= from && counter <= to; }
};
constexpr Band kAnyCount{INT_MIN, INT_MAX};

// --- Drawing ---

struct PoseBand {
  Band counts;
  Pose pose = Pose::kStanding;
};

// Blocks 2 to 6 of the drawing: each trick's poses by its counter. Counter
// values outside every band draw nothing (the last frames of the kickflip
// and the shuv-it).
struct PoseBlock {
  Field flag, counter;
  PoseBand poses[2];
};

const PoseBlock kPoseBlocks[] = {
    {&GameState::ollieActive,
     &GameState::ollieCounter,
     {{{1, 4}, Pose::kOllie1}, {{5, INT_MAX}, Pose::kOllie2}}},
    {&GameState::kickflipActive,
     &GameState::kickflipCounter,
     {{{1, 7}, Pose::kFlip1}, {{8, 15}, Pose::kFlip2}}},
    {&GameState::indyActive, &GameState::indyCounter, {{kAnyCount, Pose::kIndy}}},
    {&GameState::impossibleActive, &GameState::impossibleCounter, {{kAnyCount, Pose::kImpossible}}},
    {&GameState::shuvActive,
     &GameState::shuvCounter,
     {{{1, 8}, Pose::kShuv1}, {{9, 13}, Pose::kShuv2}}},
};

void DrawPose(Game& game, Pose pose) {
  const GameState& s = game.state;
  const SpriteSlot& slot = game.slots[static_cast<std::size_t>(PoseSlot(s.character, pose))];
  game.device.DrawSprite(slot, s.skaterX, s.skaterY, DrawAction::kCopy);
}

// --- Starting ---

enum class Needs { kAnyState, kOllieInProgress };

// Tests 2 to 5 of StartTricks: the second key that turns an ollie into
// another trick, and the ollieCounter values at which it may.
struct TurnRule {
  const std::string* key;
  Needs needs;
  Band ollieCounts;
  Field flag, counter;
};

const TurnRule kTurnRules[] = {
    {&keys::kDown,
     Needs::kOllieInProgress,
     {INT_MIN, 9},
     &GameState::kickflipActive,
     &GameState::kickflipCounter},
    // The indy grab does not ask for an ollie in progress, only for the counter.
    {&keys::kUp, Needs::kAnyState, {6, 14}, &GameState::indyActive, &GameState::indyCounter},
    {&keys::kLeft,
     Needs::kOllieInProgress,
     {INT_MIN, 9},
     &GameState::impossibleActive,
     &GameState::impossibleCounter},
    {&keys::kRight, Needs::kOllieInProgress, kAnyCount, &GameState::shuvActive,
     &GameState::shuvCounter},
};

// --- Advancing ---

struct HeightBand {
  Band counts;  // tested on the counter before it is advanced
  int y = 0;
};

struct TrickRule {
  Field flag, counter;
  HeightBand heights[2];  // where no band holds, the height is left alone
  int completesAt;
  int cooldown;
  int score;
};

// In the order AdvanceTricks handles them.
const TrickRule kTrickRules[] = {
    {&GameState::ollieActive, &GameState::ollieCounter, {{kAnyCount, 115}}, 20, 0, 10},
    {&GameState::kickflipActive,
     &GameState::kickflipCounter,
     {{{INT_MIN, 10}, 125}, {{11, INT_MAX}, 135}},
     20,
     5,
     50},
    {&GameState::indyActive, &GameState::indyCounter, {{kAnyCount, 125}}, 20, 15, 75},
    {&GameState::impossibleActive, &GameState::impossibleCounter, {{kAnyCount, 115}}, 20, 10, 75},
    // At 10 the shuv-it keeps whatever height the frame before left.
    {&GameState::shuvActive, &GameState::shuvCounter, {{{1, 9}, 135}, {{11, 19}, 140}}, 20, 6, 60},
};

void Advance(GameState& s, const TrickRule& trick) {
  if (s.*trick.flag != 1) return;
  for (const HeightBand& band : trick.heights)
    if (band.counts.Contains(s.*trick.counter)) s.skaterY = static_cast<std::int16_t>(band.y);
  s.*trick.counter = Add16(s.*trick.counter, 1);
  if (s.*trick.counter < trick.completesAt) return;
  s.skaterY = kGroundY;
  s.*trick.flag = 0;
  s.*trick.counter = 0;
  s.ollieActive = 0;
  s.ollieCounter = 0;
  s.trickCooldown = static_cast<std::int16_t>(trick.cooldown);
  s.score = Add16(s.score, trick.score);
}

}  // namespace

void DrawSkater(Game& game) {
  const GameState& s = game.state;
  if (s.character < 1 || s.character > 6) return;
  // The shuv-it is not part of this test, so it is drawn over the standing pose.
  if (s.ollieActive == 0 && s.indyActive == 0 && s.kickflipActive == 0 && s.impossibleActive == 0)
    DrawPose(game, Pose::kStanding);
  for (const PoseBlock& block : kPoseBlocks) {
    if (s.*block.flag != 1) continue;
    for (const PoseBand& band : block.poses)
      if (band.counts.Contains(s.*block.counter)) DrawPose(game, band.pose);
  }
}

void StartTricks(GameState& s) {
  // Test 1 leaves ollieCounter as it is: an ollie cut off by a screen start
  // resumes from where it stopped.
  if (s.lastKey == keys::kUp && s.ollieActive == 0 && s.trickCooldown == 0 &&
      s.impossibleActive == 0 && s.indyActive == 0 && s.kickflipActive == 0 && s.shuvActive == 0)
    s.ollieActive = 1;
  // Each test sees what the tests before it changed.
  for (const TurnRule& rule : kTurnRules) {
    if (s.lastKey != *rule.key || !rule.ollieCounts.Contains(s.ollieCounter)) continue;
    if (rule.needs == Needs::kOllieInProgress && s.ollieActive != 1) continue;
    s.*rule.flag = 1;
    s.*rule.counter = 1;
    s.ollieActive = 0;
    s.ollieCounter = 0;
  }
}

void AdvanceTricks(GameState& s) {
  for (const TrickRule& trick : kTrickRules) Advance(s, trick);
  if (s.trickCooldown > 0) s.trickCooldown = Add16(s.trickCooldown, -1);
}

}  // namespace zwerk
