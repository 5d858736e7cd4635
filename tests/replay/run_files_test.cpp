// The ride of a high score kept beside it by the replay driver, as the game
// keeps it, and played again by zwerk-replay --verify to the same frames.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "recording/run_file.h"
#include "tests/replay/level_one_plan.h"
#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;

// std::stoi skips leading blanks and stops at the first character after the digits, so only the
// first field counts: a line saved from 75, 0, 0, 0, 0 gives 75. It throws when no number comes
// first.
int FirstScore(const std::string& savedFile) { return std::stoi(savedFile); }

// The exit status tells the outcomes apart in the tests below: 0 when the ride reaches the score
// in the file, 1 when it reaches another, 2 when the file is refused before any ride.
RunResult Verify(const fs::path& data, const fs::path& run, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--data", data.string(), "--verify", run.string()};
  args.insert(args.end(), more.begin(), more.end());
  return RunProgram(ReplayProgram(), args);
}

// The trace records of a ride, each as its fields; the records from its
// first screen's start to its last screen's end.
std::vector<std::string> RideRecords(const std::vector<TraceRecord>& trace) {
  std::vector<std::string> ride;
  bool on = false;
  for (const TraceRecord& r : trace) {
    // Set before the check below, so the starting record itself is kept while the menus' records
    // before it are dropped.
    if (r.at == "screenStart" && r["level"] == 1 && r["screenNumber"] == 1) on = true;
    if (!on) continue;
    std::string fields = r.at + " t=" + std::to_string(r.t) + " key=" + r.key;
    // The map yields its fields sorted by name, so two traces compare equal whatever order their
    // files list them in.
    for (const auto& [name, value] : r.numbers) fields += " " + name + "=" + std::to_string(value);
    ride.push_back(fields);
    // Tested after the push, so the last screen's end is part of the ride and whatever the trace
    // holds later is not.
    if (r.at == "screenEnd" && r["screenNumber"] == 5) break;
  }
  return ride;
}

TEST(RunFiles, AHighScoreKeepsItsRideWhichVerifiesToTheSameFrames) {
  Scenario s;
  const RunResult played = KeepLevelOneRunForTheMonk(s);
  const fs::path kept = s.game() / "runs" / "level-1.zwrun";
  ASSERT_TRUE(fs::is_regular_file(kept)) << played.err;
  const int high = FirstScore(s.ReadGameFile("hs._dt"));
  EXPECT_GT(high, 3500) << "the Monk's run";
  const std::uintmax_t size = fs::file_size(kept);
  EXPECT_LT(size, 8192u) << "a level's attempt in a few kilobytes";
  std::cout << "a kept run of level 1 at speed 3: " << size << " bytes\n";

  // Verified on a fresh install: nothing of the player's is needed, nothing written.
  fs::copy_file(kept, s.dir.path() / "kept.zwrun");
  const auto installed = FolderContents(s.base());
  const fs::path verifyTrace = s.dir.path() / "verify.jsonl";
  const RunResult verified =
      Verify(s.base(), s.dir.path() / "kept.zwrun", {"--trace", verifyTrace.string()});
  EXPECT_EQ(verified.status, 0) << verified.err;
  EXPECT_EQ(verified.out, "level 1, Wex Plimb, speed 3: score " + std::to_string(high) + "\n");
  EXPECT_EQ(FolderContents(s.base()), installed) << "a check writes nothing";
  const std::vector<std::string> ride = RideRecords(played.trace);
  // Two empty rides would compare equal, so the length is checked first: more than 675 records,
  // 135 for each of five screens.
  ASSERT_GT(ride.size(), 5u * 135);
  EXPECT_EQ(RideRecords(ReadTrace(verifyTrace)), ride) << "every frame of the ride, to the ns";

  // A score raised by hand is a score the ride does not reach.
  std::string text = s.dir.Read("kept.zwrun");
  // The line feeds on both sides tie the match to a whole line, so the digits cannot match as the
  // start of a longer number.
  const std::string line = "\nscore " + std::to_string(high) + "\n";
  ASSERT_NE(text.find(line), std::string::npos);
  text.replace(text.find(line), line.size(), "\nscore " + std::to_string(high + 100) + "\n");
  s.dir.Write("edited.zwrun", text);
  const RunResult edited = Verify(s.base(), s.dir.path() / "edited.zwrun");
  EXPECT_EQ(edited.status, 1) << edited.err;
  // The score the ride really reaches comes first and the file's own second: with 3600 reached,
  // the edited file claims 3700.
  EXPECT_EQ(edited.out, "level 1, Wex Plimb, speed 3: score " + std::to_string(high) +
                            " (claimed " + std::to_string(high + 100) + ")\n");

  // A later game on the same folder that scores nothing leaves the run as it was.
  Scenario lost;
  PassIntro(lost.keys);
  for (int i = 0; i < 3; ++i) lost.keys.After(500, "Enter");  // play, Wex, speed 1
  LoseAllLives(lost, 1, 169);
  const RunResult fresh = lost.Run(lost.keys.last() + 2000);
  EXPECT_FALSE(fs::exists(lost.game() / "runs")) << "no high score, no run: " << fresh.err;
  const std::string before = s.dir.Read("game/runs/level-1.zwrun");
  const RunResult again =
      RunProgram(ReplayProgram(), {"--data", s.game().string(), "--keys", lost.keysFile.string(),
                                   "--until", std::to_string(lost.keys.last() + 2000)});
  // The script ends without leaving the game, so it is --until that ends the replay, with the
  // status for that and not 0.
  EXPECT_EQ(again.status, HeadlessHost::kStoppedStatus) << again.err;
  EXPECT_EQ(s.dir.Read("game/runs/level-1.zwrun"), before);
  EXPECT_EQ(FirstScore(s.ReadGameFile("hs._dt")), high);
}

TEST(RunFiles, WhatIsNoRunFileIsRefusedOnOneLineAndNothingIsWritten) {
  Scenario s;
  recording::RunFile run;
  run.program = recording::ThisProgram();
  // The smallest valid choice of level, skater and speed; the broken files below are mostly made
  // from this one well-formed text.
  run.state.level = run.state.character = run.state.gameSpeed = 1;
  const std::string good = recording::FormatRun(run);
  const fs::path dir = s.dir.path();
  s.dir.Write("cut.zwrun", good.substr(0, good.size() / 3));
  // The length is passed because the bytes include zeros, where a string built from the pointer
  // alone would end.
  s.dir.Write("noise.zwrun", std::string("\x7f\x45\x4c\x46\x02\x01\x01\0\0\0", 10));
  // Only the first line is replaced, so the version is the one thing that differs from the good
  // file.
  s.dir.Write("newer.zwrun", "zwerk-day run 7\n" + good.substr(good.find('\n') + 1));
  fs::create_directory(dir / "folder.zwrun");
  // Opening a pipe that has no writer normally blocks, so a program that simply opened and read
  // this one would hang here instead of failing.
  ASSERT_EQ(::mkfifo((dir / "fifo.zwrun").c_str(), 0600), 0);
  {
    // The braces close the stream, which puts all of the file on disk before the folder is
    // recorded and the program runs.
    std::ofstream huge(dir / "huge.zwrun", std::ios::binary);
    huge << good;
    // Seeking past the end leaves a gap that reads as zeros, so the file is over the limit, at
    // kMaxRunFileBytes + 11 bytes with the last line feed, without that much being written.
    huge.seekp(static_cast<std::streamoff>(recording::kMaxRunFileBytes) + 10);
    huge << '\n';
  }
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"cut.zwrun", "cut short"},       {"noise.zwrun", "not a run file"},
      {"newer.zwrun", "newer version"}, {"folder.zwrun", "folder"},
      {"fifo.zwrun", "zwerk"},          {"huge.zwrun", "larger than"},
      {"missing.zwrun", "not found"},
  };
  const auto installed = FolderContents(s.base());
  // Taken after every bad file is in place, so they belong to the state that must not change.
  const auto around = FolderContents(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const RunResult result = Verify(s.base(), dir / c.file);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    // One line feed in all: the reason stands on a single line, with no second message after it.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  EXPECT_EQ(FolderContents(s.base()), installed);
  EXPECT_EQ(FolderContents(dir), around);
}

}  // namespace
}  // namespace zwerk::test::replay
