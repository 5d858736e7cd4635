#pragma once
// The unlock file and the high-score file, in the game's own text form.
#include <array>
#include <cstdint>

#include "device/device.h"
#include "game/game_state.h"

namespace zwerk {

inline constexpr const char* kUnlockFileName = "state._dt";
inline constexpr const char* kHighScoreFileName = "hs._dt";
inline constexpr int kLevelCount = 5;
// The device keeps these in the save folder.
static_assert(Device::kSavedFiles[0] == kUnlockFileName &&
              Device::kSavedFiles[1] == kHighScoreFileName);

using HighScores = std::array<std::int16_t, kLevelCount>;

// monkUnlocked first, then yoxelUnlocked. The game writes only 0 and 1; any other
// value in a hand-edited file counts as set when it is not zero, so the flags
// always hold 0 or 1 and the select screen always finds its navigation rule.
void ReadUnlockFlags(Device& device, GameState& state);
void WriteUnlockFlags(Device& device, const GameState& state);
HighScores ReadHighScores(Device& device);
void WriteHighScores(Device& device, const HighScores& scores);

}  // namespace zwerk
