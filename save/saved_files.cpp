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
  const file_io::FileLock lock = device.LockSaveFolder();
  UnlockFlags flags = {state.monkUnlocked, state.yoxelUnlocked};
  if (const auto theirs = device.ReadIntegersIfChanged(kUnlockFileName, flags.size()))
    flags = MergeUnlockFlags(flags, {(*theirs)[0], (*theirs)[1]});
  state.monkUnlocked = flags[0];
  state.yoxelUnlocked = flags[1];
  device.WriteIntegers(kUnlockFileName, flags);
}

HighScores ReadHighScores(Device& device) {
  const auto values = device.ReadIntegers(kHighScoreFileName, kLevelCount);
  HighScores scores{};
  std::copy_n(values.begin(), kLevelCount, scores.begin());
  return scores;
}

std::string RunFileName(int level) { return "level-" + std::to_string(level) + ".zwrun"; }

void WriteHighScores(Device& device, const HighScores& scores, const std::optional<KeptRun>& run) {
  const file_io::FileLock lock = device.LockSaveFolder();
  HighScores merged = scores;
  // Another game's equal score came first: its run stays with it.
  bool theirsStays = false;
  if (const auto theirs = device.ReadIntegersIfChanged(kHighScoreFileName, kLevelCount)) {
    HighScores other{};
    std::copy_n(theirs->begin(), kLevelCount, other.begin());
    merged = MergeHighScores(scores, other);
    if (run) theirsStays = other.at(static_cast<std::size_t>(run->level - 1)) >= run->score;
  }
  device.WriteIntegers(kHighScoreFileName, merged);
  // After the scores, so a run that cannot be written loses no high score.
  if (run && !theirsStays)
    device.WriteSaveFolderFile(kRunFolderName, RunFileName(run->level), run->bytes);
}

}  // namespace zwerk
