/*
 * Makes one saved file of a tab's copy and the kept one. The name picks the value type and the
 * merge rule; both sides are then read to that type's length, and only when both can be read are
 * they merged and written out as a line.
 */
#include "host/web/saved_file_merge.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "device/integer_text.h"
#include "save/saved_files.h"
#include "save/saved_merge.h"

namespace zwerk::web {
namespace {

// The items as the game reads them: only the start of the file counts.
std::optional<std::vector<std::int16_t>> Items(std::optional<std::string_view> bytes,
                                               std::size_t count) {
  if (!bytes) return std::nullopt;
  return ParseIntegers(bytes->substr(0, kIntegerFileBound), count);
}

template <typename Values, typename Merge>
SavedFileMerge Merged(std::optional<std::string_view> kept, std::optional<std::string_view> ours,
                      Merge merge) {
  Values mine{}, theirs{};
  const auto m = Items(ours, mine.size()), t = Items(kept, theirs.size());
  // Ours is tested first, so when neither side can be read the answer is kKept.
  if (!m) return {SavedFileMerge::Keep::kKept, {}};
  if (!t) return {SavedFileMerge::Keep::kOurs, {}};
  std::copy_n(m->begin(), mine.size(), mine.begin());
  std::copy_n(t->begin(), theirs.size(), theirs.begin());
  return {SavedFileMerge::Keep::kMerged, FormatIntegerLine(merge(mine, theirs))};
}

}  // namespace

SavedFileMerge MergeSavedFile(std::string_view name, std::optional<std::string_view> kept,
                              std::optional<std::string_view> ours) {
  if (name == kUnlockFileName) return Merged<UnlockFlags>(kept, ours, MergeUnlockFlags);
  if (name == kHighScoreFileName) return Merged<HighScores>(kept, ours, MergeHighScores);
  // With no rule for the name, the answer is kKept even when kept holds nothing.
  return {SavedFileMerge::Keep::kKept, {}};
}

}  // namespace zwerk::web
