/*
 * Slot-by-slot rules that combine this game's saved values with another game's, touching no file
 * themselves.
 */
#include "save/saved_merge.h"

#include <algorithm>

namespace zwerk {

UnlockFlags MergeUnlockFlags(const UnlockFlags& ours, const UnlockFlags& theirs) {
  UnlockFlags merged{};
  for (std::size_t i = 0; i < merged.size(); ++i) merged[i] = ours[i] != 0 ? ours[i] : theirs[i];
  return merged;
}

HighScores MergeHighScores(const HighScores& ours, const HighScores& theirs) {
  HighScores merged{};
  for (std::size_t i = 0; i < merged.size(); ++i) merged[i] = std::max(ours[i], theirs[i]);
  return merged;
}

bool TheirRunStays(const HighScores& theirs, int level, std::int16_t score) {
  // Level 1 is slot 0; level 0 would wrap to a huge index, which at() answers by throwing.
  return theirs.at(static_cast<std::size_t>(level - 1)) >= score;
}

}  // namespace zwerk
