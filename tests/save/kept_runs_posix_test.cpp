// A game killed at the high-score file's landing: the run kept is still the
// one whose score the file holds, once the next save on the folder is made.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "os/file_io.h"
#include "save/saved_files.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

void SaveLevelOne(Device& device, std::int16_t score, const char* ride) {
  HighScores scores = ReadHighScores(device);
  scores[0] = score;
  WriteHighScores(device, scores, KeptRun{1, score, ride});
}

bool OntoScores(const char* to) { return std::string_view(to).ends_with(kHighScoreFileName); }

// A game killed at the high-score file's landing, just after it or just
// before it, or while its run was written: the next save on the folder, which every level end
// makes, leaves the run whose score the file holds, and nothing else in runs/.
TEST(KeptRuns, AGameKilledAsItsScoreLandsLeavesTheRunOfTheScoreKept) {
  using Rename = int (*)(const char*, const char*);
  const struct {
    const char* what;
    Rename rename;
    std::int16_t score;
    const char* run;
  } cases[] = {
      {"killed once its score landed",
       [](const char* from, const char* to) {
         const int result = std::rename(from, to);
         if (OntoScores(to)) std::raise(SIGKILL);
         return result;
       },
       250, "ride killed"},
      {"killed before its score landed",
       [](const char* from, const char* to) {
         if (OntoScores(to)) std::raise(SIGKILL);
         return std::rename(from, to);
       },
       100, "ride first"},
      {"killed as its run was written, before its score",
       [](const char* from, const char* to) {
         if (std::string_view(to).ends_with(".next")) std::raise(SIGKILL);
         return std::rename(from, to);
       },
       100, "ride first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::Rig rig;
    SaveLevelOne(rig.device, 100, "ride first");
    const test::ChildResult killed = test::InChild([&] {
      HeadlessHost host;
      Device game{host, rig.dir.path()};
      file_io::SystemCalls().rename = c.rename;
      SaveLevelOne(game, 250, "ride killed");
      return std::string("not killed");
    });
    ASSERT_FALSE(killed.exited) << killed.output;
    EXPECT_EQ(killed.status, SIGKILL);

    // Another game's level end without a high score.
    GameState state;
    ReadUnlockFlags(rig.device, state);
    WriteUnlockFlags(rig.device, state);
    EXPECT_EQ(ReadHighScores(rig.device)[0], c.score);
    EXPECT_EQ(rig.dir.Read("runs/" + RunFileName(1)), c.run);
    int others = 0;
    for (const auto& entry : std::filesystem::directory_iterator(rig.dir.path() / "runs"))
      others += entry.path().filename() != RunFileName(1);
    EXPECT_EQ(others, 0);
  }
}

}  // namespace
}  // namespace zwerk
