#include "save/saved_files.h"

#include <algorithm>

namespace zwerk {

void ReadUnlockFlags(Device& device, GameState& state) {
  const auto values = device.ReadIntegers(kUnlockFileName, 2);
  // Kept as read, so a rewrite gives the file back its own values; the select
  // screen counts any value but 0 as set.
  state.monkUnlocked = values[0];
  state.yoxelUnlocked = values[1];
}

void WriteUnlockFlags(Device& device, const GameState& state) {
  const std::int16_t values[] = {state.monkUnlocked, state.yoxelUnlocked};
  device.WriteIntegers(kUnlockFileName, values);
}

HighScores ReadHighScores(Device& device) {
  const auto values = device.ReadIntegers(kHighScoreFileName, kLevelCount);
  HighScores scores{};
  std::copy_n(values.begin(), kLevelCount, scores.begin());
  return scores;
}

void WriteHighScores(Device& device, const HighScores& scores) {
  device.WriteIntegers(kHighScoreFileName, scores);
}

}  // namespace zwerk
