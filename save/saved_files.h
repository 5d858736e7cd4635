#pragma once
// The unlock file and the high-score file, in the game's own text form.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "device/device.h"
#include "game/game_state.h"
#include "save/saved_merge.h"

namespace zwerk {

inline constexpr const char* kUnlockFileName = "state._dt";
inline constexpr const char* kHighScoreFileName = "hs._dt";
// The device keeps these in the save folder.
static_assert(Device::kSavedFiles[0] == kUnlockFileName &&
              Device::kSavedFiles[1] == kHighScoreFileName);

// monkUnlocked first, then yoxelUnlocked. The game writes only 0 and 1; any other
// value in a hand-edited file counts as set when it is not zero, so the flags
// always hold 0 or 1 and the select screen always finds its navigation rule.
void ReadUnlockFlags(Device& device, GameState& state);
HighScores ReadHighScores(Device& device);
// A write takes the save folder's lock and, when another game changed the
// file since this one read it, merges (save/saved_merge.h) before writing;
// the state then holds the flags written. Under the same lock a run another
// game wrote and was killed before putting in place is put there when
// hs._dt holds its score (WriteHighScores).
void WriteUnlockFlags(Device& device, GameState& state);
// With the ride of a new high score on `level`: under the same lock, once
// the scores are written, its run file replaces runs/level-N.zwrun when its
// score is the one the file keeps; a higher score another game saved keeps
// that game's run. The run is written whole beside its place before the
// scores land, so a game killed between the two leaves it for the next save.
struct KeptRun {
  int level;  // 1..kLevelCount
  std::int16_t score;
  std::string bytes;
};
inline constexpr const char* kRunFolderName = "runs";
std::string RunFileName(int level);
void WriteHighScores(Device& device, const HighScores& scores,
                     const std::optional<KeptRun>& run = std::nullopt);

}  // namespace zwerk
