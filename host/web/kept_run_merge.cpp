/*
 * Decides whether a tab's run takes the kept one's place: it must parse and be of the level asked
 * before any scores count.
 */
#include "host/web/kept_run_merge.h"

#include <algorithm>

#include "device/integer_text.h"
#include "recording/run_file.h"
#include "save/saved_files.h"
#include "save/saved_merge.h"

namespace zwerk::web {

bool OurRunStays(int level, std::optional<std::string_view> keptScores, std::string_view ours) {
  if (level < 1 || level > kLevelCount) return false;
  recording::RunFile run;
  try {
    run = recording::ParseRun(ours);
  } catch (const recording::RunFileError&) {
    return false;
  }
  // A readable run of another level is refused even when no scores are kept.
  if (run.state.level != level) return false;
  if (!keptScores) return true;
  // The items as the game reads them: only the start of the file counts.
  const auto items = ParseIntegers(keptScores->substr(0, kIntegerFileBound), kLevelCount);
  if (!items) return true;
  HighScores theirs{};
  std::copy_n(items->begin(), kLevelCount, theirs.begin());
  // The kept scores stand as theirs, so the answer is turned round.
  return !TheirRunStays(theirs, level, run.score);
}

}  // namespace zwerk::web
