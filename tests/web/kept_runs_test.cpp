// The page's runs beside its saves: which of two copies of a level's run the
// site keeps, by the game's own rule, and the runs' folder mirrored as the
// saved files are.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "device/integer_text.h"
#include "host/web/kept_run_merge.h"
#include "host/web/save_mirror.h"
#include "recording/run_file.h"
#include "tests/support/test_support.h"

namespace zwerk::web {
namespace {

// The level goes into the run itself, so a case can ask about one level while handing over a run
// of another.
std::string RunOf(int level, std::int16_t score) {
  recording::RunFile run;
  // Marks the run as made by the running program, so the cases differ in level and score and not
  // in origin.
  run.program = recording::ThisProgram();
  run.state.level = static_cast<std::int16_t>(level);
  run.state.character = run.state.gameSpeed = 1;
  run.score = score;
  return recording::FormatRun(run);
}

std::string Scores(std::int16_t first, std::int16_t second = 0) {
  const std::int16_t values[] = {first, second, 0, 0, 0};
  return FormatIntegerLine(values);
}

// The tab's run must be readable, belong to the level asked about and beat that level's kept score
// outright; a tie goes to the kept one. Missing or unreadable kept scores do not stand in its way.
TEST(KeptRunMergeTest, TheTabsRunStaysOnlyWhereTheKeptScoreIsLower) {
  const std::optional<std::string> none;
  const struct {
    const char* what;
    int level;
    // Empty when nothing is kept, which is a different case from text that is there but cannot be
    // read.
    std::optional<std::string> keptScores;
    std::string ours;
    bool oursStays;
  } cases[] = {
      {"a higher score than the kept one", 1, Scores(10), RunOf(1, 75), true},
      {"an equal score came first", 1, Scores(75), RunOf(1, 75), false},
      {"a lower score", 1, Scores(3585), RunOf(1, 75), false},
      {"the level's own score counts", 2, Scores(3585, 10), RunOf(2, 75), true},
      {"below zero", 1, Scores(-9), RunOf(1, -5), true},
      {"nothing kept yet", 1, none, RunOf(1, 75), true},
      {"kept scores the game cannot read", 1, std::string("noise"), RunOf(1, 75), true},
      {"a run of another level", 2, Scores(0), RunOf(1, 75), false},
      {"no run file", 1, Scores(0), "zwerk-day run 1\nnoise\n", false},
      {"a run cut short", 1, Scores(0), RunOf(1, 75).substr(0, 300), false},
      {"no such level", 6, Scores(0), RunOf(1, 75), false},
  };
  // The scores compare as numbers: 3585 beats 75, though as text "3585" would sort before "75".
  for (const auto& c : cases)
    EXPECT_EQ(OurRunStays(c.level, c.keptScores, c.ours), c.oursStays) << c.what;
}

TEST(KeptRunMergeTest, RunsInTheirFolderAreMirroredBothWays) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  fs::create_directories(dir.path() / "game");
  // Only the kept side gets a "runs" folder; Restore has to make the one under "game" before it
  // can copy into it.
  fs::create_directories(dir.path() / "kept" / "runs");
  dir.Write("kept/runs/level-2.zwrun", "kept run");
  SaveMirror mirror(dir.path() / "game", dir.path() / "kept",
                    {"runs/level-1.zwrun", "runs/level-2.zwrun"});
  mirror.Restore();
  EXPECT_EQ(dir.Read("game/runs/level-2.zwrun"), "kept run") << "its folder made";
  // Right after a restore both sides agree, so nothing is copied; level-1, absent from both, does
  // not count as a change.
  EXPECT_FALSE(mirror.CopyChanged());
  dir.Write("game/runs/level-1.zwrun", "new run");
  EXPECT_TRUE(mirror.CopyChanged());
  EXPECT_EQ(dir.Read("kept/runs/level-1.zwrun"), "new run");
}

}  // namespace
}  // namespace zwerk::web
