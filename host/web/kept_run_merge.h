#pragma once
// The page keeps one copy of each level's run (runs/level-N.zwrun) for all
// the site's tabs. When a tab saves, its run takes the kept one's place by
// the game's own rule (save/saved_merge.h, TheirRunStays), the kept high
// scores in the place of the other game's: so the run the site keeps is the
// one whose score its high-score file holds. The page's program calls this
// (app/zwerk_web.cpp), so the page has no rule of its own.
#include <optional>
#include <string_view>

namespace zwerk::web {

// Whether the tab's run `ours` of `level` replaces the kept one, given the
// kept high-score file (nothing when there is none). A run that is not one
// of that level, or that no run file reader takes, never does; kept scores
// the game could not read give way to it.
bool OurRunStays(int level, std::optional<std::string_view> keptScores, std::string_view ours);

}  // namespace zwerk::web
