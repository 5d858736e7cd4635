#pragma once
// What a save writes when another game changed the saved file since this one
// read it: nothing either of them earned is lost.
#include <array>
#include <cstdint>

namespace zwerk {

inline constexpr int kLevelCount = 5;
using HighScores = std::array<std::int16_t, kLevelCount>;
// monkUnlocked, yoxelUnlocked.
using UnlockFlags = std::array<std::int16_t, 2>;

// An unlock once set stays set: our flag where it is set (as read, so a
// hand-edited value survives), else theirs.
UnlockFlags MergeUnlockFlags(const UnlockFlags& ours, const UnlockFlags& theirs);
// Each level's high score is the higher of the two.
HighScores MergeHighScores(const HighScores& ours, const HighScores& theirs);
// A run of `level` that reached `score` is kept only where the other game's
// high score of that level is lower: an equal score came first, and its run
// stays with it. So the run kept is always the one whose score is saved.
bool TheirRunStays(const HighScores& theirs, int level, std::int16_t score);

}  // namespace zwerk
