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

std::string RunFileName(int level) { return "level-" + std::to_string(level) + ".zwrun"; }

void WriteHighScores(Device& device, const HighScores& scores, const std::optional<KeptRun>& run) {
  // Another game's equal score came first: its run stays with it. Decided by
  // the merge that lands, which may run more than once.
  bool theirsStays = false;
  device.SaveIntegers(
      kHighScoreFileName, kLevelCount,
      [&](const auto& theirs) {
        HighScores merged = scores;
        theirsStays = false;
        if (theirs) {
          HighScores other{};
          std::copy_n(theirs->begin(), kLevelCount, other.begin());
          merged = MergeHighScores(scores, other);
          if (run) theirsStays = TheirRunStays(other, run->level, run->score);
        }
        return std::vector<std::int16_t>(merged.begin(), merged.end());
      },
      // After the scores, so a run that cannot be written loses no high score.
      [&] {
        if (run && !theirsStays)
          device.WriteSaveFolderFile(kRunFolderName, RunFileName(run->level), run->bytes);
      });
}

}  // namespace zwerk
