// A kept run watched in the window: the same frames as the replay driver's
// check of it, whatever the viewer's pauses and fast stretches; the
// level-end screen at its end; nothing written; a file that is no run file
// refused with status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "device/device.h"
#include "host/frame_png.h"
#include "host/headless/headless_host.h"
#include "recording/run_file.h"
#include "screens/level_end.h"
#include "tests/replay/level_one_plan.h"
#include "tests/replay/real_window.h"
#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// The Monk's run of level 1 at speed 3, kept by the replay driver as the
// game keeps it, and the trace of `zwerk-replay --verify` playing it.
struct KeptRun {
  KeptRun() {
    Scenario s;
    const RunResult played = KeepLevelOneRunForTheMonk(s);
    fs::copy_file(s.game() / "runs" / "level-1.zwrun", file());
    const RunResult verified =
        RunProgram(ReplayProgram(), {"--data", s.base().string(), "--verify", file().string(),
                                     "--trace", (dir.path() / "verify.jsonl").string()});
    EXPECT_EQ(verified.status, 0) << played.err << verified.err;
    verify = ReadTrace(dir.path() / "verify.jsonl");
    run = recording::ReadRunFile(file());
  }
  fs::path file() const { return dir.path() / "level-1.zwrun"; }

  TempDir dir;
  std::vector<TraceRecord> verify;
  recording::RunFile run;
};

const KeptRun& Kept() {
  static const KeptRun kept;
  return kept;
}

class WindowWatch : public RealWindow {
 protected:
  void SetUp() override {
    RealWindow::SetUp();
    if (IsSkipped()) return;
    // A player's folders as they stand: saves with a high score and a run of
    // their own, settings with a line of their own.
    fs::copy(s.base(), saves());
    s.dir.Write("saves/hs._dt", SavedLine({1200, 0, 0, 0, 0}));
    fs::create_directory(saves() / "runs");
    s.dir.Write("saves/runs/level-1.zwrun", "their own\n");
    fs::create_directories(s.dir.path() / "config/zwerk-day");
    s.dir.Write("config/zwerk-day/settings.ini", "[window]\nscaling = fill\n");
    before = Both();
  }

  fs::path saves() const { return s.dir.path() / "saves"; }
  std::map<std::string, std::string> Both() const {
    auto both = FolderContents(saves());
    for (const auto& [name, bytes] : FolderContents(s.dir.path() / "config"))
      both["config/" + name] = bytes;
    return both;
  }

  std::unique_ptr<Background> Watch(const fs::path& run, const fs::path& trace) {
    return std::make_unique<Background>(
        game,
        std::vector<std::string>{"--data", s.base().string(), "--save-dir", saves().string(),
                                 "--trace", trace.string(), "--watch", run.string()},
        s.base(), s.dir.path() / "watch.log");
  }

  // The kept run watched, its window focused, into the ride's second screen.
  void WatchIntoTheRide(const fs::path& trace) {
    watch = Watch(Kept().file(), trace);
    id = FindGameWindow(tools, *watch);
    ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("watch.log");
    ASSERT_TRUE(WaitForText(trace, "\"screenNumber\":2", *watch, 30'000))
        << s.dir.Read("watch.log");
  }

  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"key", "--delay", "40"};
    args.insert(args.end(), keys.begin(), keys.end());
    RunProgram(tools.path.at("xdotool"), args);
  }

  // Waits for `program` to end by itself; its status, or -1.
  static int Ended(Background& program) {
    for (int i = 0; i < 150 && program.Running(); ++i)
      std::this_thread::sleep_for(milliseconds(100));
    EXPECT_FALSE(program.Running()) << "it did not end by itself";
    return program.Stop();
  }

  std::map<std::string, std::string> before;
  std::unique_ptr<Background> watch;
  std::string id;  // its window
};

// The records of the ride, from its first screen's start to its level end.
std::vector<TraceRecord> Ride(const std::vector<TraceRecord>& trace) {
  std::vector<TraceRecord> ride;
  for (const TraceRecord& r : trace) {
    if (ride.empty() && r.at != "screenStart") continue;
    ride.push_back(r);
    if (r.at == "screenEnd" && r["screenNumber"] == 5) break;
  }
  return ride;
}

// The longest stretch of wall time between two records next to each other,
// and the fastest pace of the game's time against the wall over `span`
// records, in the window's trace.
struct WallPace {
  std::int64_t longestGapUs = 0;
  double fastest = 0;
};
WallPace PaceOf(const std::vector<TraceRecord>& ride, std::size_t span) {
  WallPace pace;
  for (std::size_t i = 1; i < ride.size(); ++i)
    pace.longestGapUs =
        std::max<std::int64_t>(pace.longestGapUs, ride[i]["wallUs"] - ride[i - 1]["wallUs"]);
  for (std::size_t i = span; i < ride.size(); ++i) {
    const double wall = ride[i]["wallUs"] - ride[i - span]["wallUs"];
    const double game = static_cast<double>(ride[i].t - ride[i - span].t) * 1000;
    if (wall > 0) pace.fastest = std::max(pace.fastest, game / wall);
  }
  return pace;
}

TEST_F(WindowWatch, PlaysTheRunsFramesWhateverTheViewerDoesThenItsLevelEndAndWritesNothing) {
  const KeptRun& kept = Kept();
  ASSERT_GT(kept.verify.size(), 5u * 135);
  const fs::path trace = s.dir.path() / "watch.jsonl";
  ASSERT_NO_FATAL_FAILURE(WatchIntoTheRide(trace));
  // Paused for two seconds, with the game's own keys pressed meanwhile: an
  // ollie, a kickflip, Enter and Y are the viewer's, and do nothing.
  Keys({"space"});
  std::this_thread::sleep_for(milliseconds(500));
  Keys({"Up", "Down", "Return", "y"});
  std::this_thread::sleep_for(milliseconds(1500));
  Keys({"space"});
  // Then four times as fast while Right is held, to the level end.
  RunProgram(tools.path.at("xdotool"), {"keydown", "Right"});
  // The last screen's end: the skater past x 270.
  const bool ended = WaitForText(trace, "\"screenNumber\":5,\"skaterX\":271", *watch, 60'000);
  RunProgram(tools.path.at("xdotool"), {"keyup", "Right"});
  ASSERT_TRUE(ended) << s.dir.Read("watch.log");

  // The level-end screen: the run's score beside the player's own best.
  std::this_thread::sleep_for(milliseconds(1500));
  const fs::path shot = s.dir.path() / "level-end.png";
  RunProgram(tools.path.at("import"), {"-window", id, shot.string()});
  {
    HeadlessHost host;
    Device device(host, s.base(), saves());
    device.ResumeRide(kept.run.device);
    GameState end = kept.run.state;
    end.score = kept.run.score;
    ShowLevelEnd(device, end);
    WriteFramePng(s.dir.path() / "headless-level-end.png", device.frame());
  }
  EXPECT_EQ(DifferingPixels(tools, shot, s.dir.path() / "headless-level-end.png", s.dir.path()), 0);
  EXPECT_TRUE(watch->Running()) << "the level-end screen stays until a key";
  Keys({"Return"});
  EXPECT_EQ(Ended(*watch), 0) << s.dir.Read("watch.log");

  const std::vector<TraceRecord> watched = Ride(ReadTrace(trace));
  const std::vector<TraceRecord> verified = Ride(kept.verify);
  ASSERT_EQ(watched.size(), verified.size());
  for (std::size_t i = 0; i < verified.size(); ++i) ExpectSameRecord(watched[i], verified[i], i);
  // Only the wall clock shows the pause and the fast stretch.
  const WallPace pace = PaceOf(watched, 70);
  std::cout << "a watch paused " << pace.longestGapUs / 1000 << " ms at most, " << pace.fastest
            << " times as fast at most\n";
  EXPECT_GT(pace.longestGapUs, 1'500'000) << "paused for two seconds";
  EXPECT_GT(pace.fastest, 3.0) << "four times as fast";
  EXPECT_EQ(Both(), before) << "a watch writes nothing";
}

TEST_F(WindowWatch, EscLeavesTheRideAndTheProgramWritingNothing) {
  const KeptRun& kept = Kept();
  const fs::path trace = s.dir.path() / "watch.jsonl";
  ASSERT_NO_FATAL_FAILURE(WatchIntoTheRide(trace));
  Keys({"Escape"});
  EXPECT_EQ(Ended(*watch), 0) << s.dir.Read("watch.log");
  const std::vector<TraceRecord> watched = Ride(ReadTrace(trace));
  const std::vector<TraceRecord> verified = Ride(kept.verify);
  ASSERT_LT(watched.size(), verified.size()) << "left in the ride";
  // The ride's own frames up to the window's close key, which Esc hands the game.
  std::size_t i = 0;
  for (; i < watched.size() && watched[i].key != host::kCloseKey; ++i)
    ExpectSameRecord(watched[i], verified[i], i);
  EXPECT_GT(i, 100u);
  EXPECT_LT(i, watched.size()) << "no close key";
  EXPECT_EQ(Both(), before);
}

// A score raised by hand: the ride plays as it was, and its end says the
// score it reached, in the title and on stderr, with status 1.
TEST_F(WindowWatch, AScoreRaisedByHandIsSaidAtTheEndWithStatusOne) {
  const KeptRun& kept = Kept();
  std::string text = ReadFile(kept.file());
  const std::string line = "\nscore " + std::to_string(kept.run.score) + "\n";
  ASSERT_NE(text.find(line), std::string::npos);
  text.replace(text.find(line), line.size(), "\nscore 9999\n");
  s.dir.Write("raised.zwrun", text);
  watch = Watch(s.dir.path() / "raised.zwrun", s.dir.path() / "raised.jsonl");
  id = FindGameWindow(tools, *watch);
  ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("watch.log");
  RunProgram(tools.path.at("xdotool"), {"keydown", "Right"});
  const std::string said =
      "reached a score of " + std::to_string(kept.run.score) + ", not the 9999";
  std::string title;
  for (int i = 0; i < 300 && title.find(said) == std::string::npos && watch->Running(); ++i) {
    std::this_thread::sleep_for(milliseconds(100));
    title = RunProgram(tools.path.at("xdotool"), {"getwindowname", id}).out;
  }
  RunProgram(tools.path.at("xdotool"), {"keyup", "Right"});
  EXPECT_NE(title.find(said), std::string::npos) << title;
  Keys({"Return"});
  EXPECT_EQ(Ended(*watch), 1) << s.dir.Read("watch.log");
  EXPECT_EQ(Count(s.dir.Read("watch.log"), said), 1u) << s.dir.Read("watch.log");
  EXPECT_EQ(Both(), before);
}

// A file that is no run file: the reader's line (as zwerk-replay --verify
// says it) and status 2, with no window where there is no display to tell
// it in, nothing written.
TEST(Watch, WhatIsNoRunFileIsRefusedWithTheReadersLineAndStatusTwo) {
  const fs::path game = BuildDir() / "zwerk-day";
  if (!fs::exists(game)) GTEST_SKIP() << "zwerk-day was not built (ZWERK_BUILD_SDL=OFF)";
  Scenario s;
  ScopedVariable noDisplay("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr);
  ScopedVariable config("XDG_CONFIG_HOME", (s.dir.path() / "config").c_str());
  recording::RunFile run;
  run.program = recording::ThisProgram();
  run.state.level = run.state.character = run.state.gameSpeed = 1;
  const std::string good = recording::FormatRun(run);
  const fs::path dir = s.dir.path() / "files";
  fs::create_directory(dir);
  s.dir.Write("files/cut.zwrun", good.substr(0, good.size() / 2));
  s.dir.Write("files/noise.zwrun", std::string("\x7f\x45\x4c\x46\x02\x01\x01\0\0\0", 10));
  s.dir.Write("files/newer.zwrun", "zwerk-day run 9\n" + good.substr(good.find('\n') + 1));
  s.dir.Write("files/keys.zwrun", "# a key script\n500 Space\n");
  {
    std::ofstream huge(dir / "huge.zwrun", std::ios::binary);
    huge << good;
    huge.seekp(static_cast<std::streamoff>(recording::kMaxRunFileBytes) + 10);
    huge << '\n';
  }
  fs::create_directory(dir / "folder.zwrun");
  ASSERT_EQ(::mkfifo((dir / "fifo.zwrun").c_str(), 0600), 0);
  const auto around = FolderContents(s.dir.path());
  for (const char* file : {"cut.zwrun", "noise.zwrun", "newer.zwrun", "keys.zwrun", "huge.zwrun",
                           "folder.zwrun", "fifo.zwrun", "missing.zwrun"}) {
    SCOPED_TRACE(file);
    const fs::path path = dir / file;
    const RunResult checked =
        RunProgram(ReplayProgram(), {"--data", s.base().string(), "--verify", path.string()});
    const RunResult watched = RunProgram(game, {"--data", s.base().string(), "--save-dir",
                                                (s.dir.path() / "saves").string(), path.string()});
    EXPECT_EQ(watched.status, 2);
    EXPECT_EQ(watched.out, "");
    ASSERT_EQ(checked.err.rfind("zwerk-replay: ", 0), 0u) << checked.err;
    EXPECT_EQ(watched.err, "zwerk-day: " + checked.err.substr(14)) << "the reader's one line";
  }
  EXPECT_EQ(FolderContents(s.dir.path()), around) << "nothing written, not even the save folder";
}

// Started from the desktop, with no terminal to read: the window tells it
// as a fatal error, until a key.
TEST_F(WindowWatch, ABadRunFileIsToldInTheWindowWithoutATerminal) {
  s.dir.Write("cut.zwrun", "zwerk-day run 1\nprogram zwerk-day 1.0.0\n");
  watch = Watch(s.dir.path() / "cut.zwrun", s.dir.path() / "bad.jsonl");
  id = FindGameWindow(tools, *watch);
  ASSERT_FALSE(id.empty()) << "no game window: " << s.dir.Read("watch.log");
  std::this_thread::sleep_for(milliseconds(1000));
  EXPECT_TRUE(watch->Running()) << "the line stays until a key";
  Keys({"Return"});
  EXPECT_EQ(Ended(*watch), 2) << s.dir.Read("watch.log");
  EXPECT_EQ(Count(s.dir.Read("watch.log"), "cut.zwrun: "), 1u) << s.dir.Read("watch.log");
  EXPECT_FALSE(fs::exists(s.dir.path() / "bad.jsonl")) << "no trace begun";
  EXPECT_EQ(Both(), before);
}

}  // namespace
}  // namespace zwerk::test::replay
