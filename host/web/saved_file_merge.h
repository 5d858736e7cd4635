#pragma once
// The page keeps one copy of each saved file for all the site's tabs; a
// tab's save makes its own copy and the kept one into one by the game's own
// rule (save/saved_merge.h), the tab's copy in the place of the game that
// writes, the kept one in the place of the file another game changed. The
// page's program calls this (app/zwerk_web.cpp), so the page has no rule of
// its own.
#include <optional>
#include <string>
#include <string_view>

namespace zwerk::web {

struct SavedFileMerge {
  enum class Keep { kKept, kOurs, kMerged };
  Keep keep = Keep::kKept;
  std::string merged;  // the game's line, with kMerged
};

// `name` is the unlock file's or the high-score file's; a side that is
// missing or that the game could not read gives way to the other, and so
// does every side of a file of another name.
SavedFileMerge MergeSavedFile(std::string_view name, std::optional<std::string_view> kept,
                              std::optional<std::string_view> ours);

}  // namespace zwerk::web
