// Two games on one save folder: what either earned is kept, whatever the
// order of their reads and writes, and a save waits for the other's to end.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "device/integer_text.h"
#include "os/file_io.h"
#include "save/saved_files.h"
#include "save/saved_merge.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

TEST(SavedMerge, UnlocksStaySetAndEachLevelKeepsTheHigherScore) {
  const struct {
    UnlockFlags ours, theirs, merged;
  } unlocks[] = {
      {{0, 0}, {0, 0}, {0, 0}},   {{1, 0}, {0, 1}, {1, 1}}, {{0, 0}, {1, 1}, {1, 1}},
      {{1, 1}, {0, 0}, {1, 1}},   {{7, 0}, {1, 0}, {7, 0}},  // a hand-edited flag is kept as read
      {{0, -3}, {0, 1}, {0, -3}},
  };
  for (const auto& c : unlocks)
    EXPECT_EQ(MergeUnlockFlags(c.ours, c.theirs), c.merged) << c.ours[0] << "," << c.ours[1];
  const struct {
    HighScores ours, theirs, merged;
  } scores[] = {
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {{500, 0, 0, 0, 0}, {0, 900, 0, 0, 0}, {500, 900, 0, 0, 0}},
      {{3585, 1, 2, 3, 4}, {4000, 0, 2, 9, -5}, {4000, 1, 2, 9, 4}},
      {{-32768, 32767, -1, 0, 0}, {-1, -32768, -2, 0, 1}, {-1, 32767, -1, 0, 1}},
  };
  for (const auto& c : scores) EXPECT_EQ(MergeHighScores(c.ours, c.theirs), c.merged);
}

// Game A and game B on one folder, each on its own device.
struct TwoGames {
  TwoGames() { a.Press(60'000, "\r"); }
  test::Rig a;  // its folder holds two zeros and five zeros
  HeadlessHost hostB;
  Device b{hostB, a.dir.path()};
};

TEST(TwoGamesOnOneFolder, NeitherLosesWhatTheOtherSavedMeanwhile) {
  const struct {
    const char* what;
    std::function<void(TwoGames&)> play;
    std::string unlocks, scores;  // the files at the end
  } cases[] = {
      {"A unlocks the Monk after B's unlock key",
       [](TwoGames& g) {
         GameState sa, sb;
         ReadUnlockFlags(g.a.device, sa);  // A's select screen
         ReadUnlockFlags(g.b, sb);
         sb.yoxelUnlocked = 1;
         WriteUnlockFlags(g.b, sb);
         sa.monkUnlocked = 1;  // A's level end
         WriteUnlockFlags(g.a.device, sa);
         EXPECT_EQ(sa.yoxelUnlocked, 1) << "A now knows of B's unlock";
       },
       FormatIntegerLine(std::array<std::int16_t, 2>{1, 1}),
       FormatIntegerLine(HighScores{0, 0, 0, 0, 0})},
      {"A's level end writes its flags back after B's unlock",
       [](TwoGames& g) {
         GameState sa, sb;
         ReadUnlockFlags(g.a.device, sa);
         ReadUnlockFlags(g.b, sb);
         sb.monkUnlocked = 1;
         WriteUnlockFlags(g.b, sb);
         WriteUnlockFlags(g.a.device, sa);  // nothing new of its own
       },
       FormatIntegerLine(std::array<std::int16_t, 2>{1, 0}),
       FormatIntegerLine(HighScores{0, 0, 0, 0, 0})},
      {"high scores of two levels",
       [](TwoGames& g) {
         HighScores sa = ReadHighScores(g.a.device), sb = ReadHighScores(g.b);
         sb[1] = 900;
         WriteHighScores(g.b, sb);
         sa[0] = 500;
         WriteHighScores(g.a.device, sa);
       },
       FormatIntegerLine(std::array<std::int16_t, 2>{0, 0}),
       FormatIntegerLine(HighScores{500, 900, 0, 0, 0})},
      {"a lower score of the same level saved later",
       [](TwoGames& g) {
         HighScores sa = ReadHighScores(g.a.device), sb = ReadHighScores(g.b);
         sb[0] = 4000;
         WriteHighScores(g.b, sb);
         sa[0] = 3585;  // A's own new high, against what it read
         WriteHighScores(g.a.device, sa);
       },
       FormatIntegerLine(std::array<std::int16_t, 2>{0, 0}),
       FormatIntegerLine(HighScores{4000, 0, 0, 0, 0})},
      {"one game alone writes what it has",
       [](TwoGames& g) {
         WriteHighScores(g.a.device, {900, 0, 0, 0, 0});
         WriteHighScores(g.a.device, {5, 0, 0, 0, 0});
       },
       FormatIntegerLine(std::array<std::int16_t, 2>{0, 0}),
       FormatIntegerLine(HighScores{5, 0, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TwoGames games;
    c.play(games);
    EXPECT_EQ(games.a.dir.Read(kUnlockFileName), c.unlocks);
    EXPECT_EQ(games.a.dir.Read(kHighScoreFileName), c.scores);
  }
}

// B is mid-save (it holds the lock, has read, and is about to write) when A's
// level end saves: A waits, then finds and keeps B's unlock.
TEST(TwoGamesOnOneFolder, ASaveWaitsForTheOthersSaveToEnd) {
  TwoGames games;
  GameState sa;
  ReadUnlockFlags(games.a.device, sa);
  const std::filesystem::path folder = games.a.dir.path();
  test::Child other([&](int reportFd) {
    const file_io::FileLock lock = file_io::FileLock::Try(folder);
    const char held = lock.held() ? 'y' : 'n';
    if (::write(reportFd, &held, 1) != 1) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    file_io::ReplaceFile(folder / kUnlockFileName,
                         FormatIntegerLine(std::array<std::int16_t, 2>{0, 1}));
  });
  ASSERT_EQ(other.Read(1), "y") << "the other game holds the lock";
  sa.monkUnlocked = 1;
  WriteUnlockFlags(games.a.device, sa);
  const test::ChildResult result = other.Wait();
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(games.a.dir.Read(kUnlockFileName),
            FormatIntegerLine(std::array<std::int16_t, 2>{1, 1}));
}

}  // namespace
}  // namespace zwerk
