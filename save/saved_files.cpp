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

void WriteUnlockFlags(Device& device, GameState& state) {
  const UnlockFlags ours = {state.monkUnlocked, state.yoxelUnlocked};
  UnlockFlags written = ours;
  device.SaveIntegers(kUnlockFileName, ours.size(), [&](const auto& theirs) {
    written = theirs ? MergeUnlockFlags(ours, {(*theirs)[0], (*theirs)[1]}) : ours;
    return std::vector<std::int16_t>(written.begin(), written.end());
  });
  state.monkUnlocked = written[0];
  state.yoxelUnlocked = written[1];
}

HighScores ReadHighScores(Device& device) {
  const auto values = device.ReadIntegers(kHighScoreFileName, kLevelCount);
  HighScores scores{};
  std::copy_n(values.begin(), kLevelCount, scores.begin());
  return scores;
}

void WriteHighScores(Device& device, const HighScores& scores) {
  device.SaveIntegers(kHighScoreFileName, kLevelCount, [&](const auto& theirs) {
    HighScores merged = scores;
    if (theirs) {
      HighScores other{};
      std::copy_n(theirs->begin(), kLevelCount, other.begin());
      merged = MergeHighScores(scores, other);
    }
    return std::vector<std::int16_t>(merged.begin(), merged.end());
  });
}

}  // namespace zwerk
