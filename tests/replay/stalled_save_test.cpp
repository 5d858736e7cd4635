// Two replays on one save folder, one of them stalled mid-save while it holds
// the folder's lock: the other waits, says so, and nothing either earned is lost.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/replay/level_one_plan.h"
#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;

// The pid in the name of a save's fresh file (".hs._dt.PID-N-SALT.new") in `folder`.
pid_t WriterOfFreshFile(const fs::path& folder, const std::string& name) {
  const std::string prefix = "." + name + ".";
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind(prefix, 0) == 0) return std::stoi(file.substr(prefix.size()));
  }
  return 0;
}

// True once the process is stopped (state T in /proc/PID/stat).
bool Stopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const auto end = text.rfind(')');
  return end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'T';
}

// Waits up to `limitMs` of real time for `done`.
bool WaitFor(const std::function<bool()>& done, int limitMs) {
  for (int waited = 0; waited < limitMs; waited += 50) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// Game A earns 75 on level 1 and stops just before its new high score lands
// (SIGSTOP inside its rename, holding the lock); game B earns 3585 on level 1
// meanwhile. A save made without the lock, or a rename of A's old merge over
// B's newer file, would leave 75.
TEST(StalledSave, AGameStoppedMidSaveNeverLandsItsOldMergeOverANewerSave) {
  Scenario a, b;
  a.dir.Write("installed/hs._dt", SavedLine({0, 0, 0, 0, 0}));
  // A: an indy grab, then three bails at the trash can, and the game over's level end.
  PassIntro(a.keys);
  a.keys.After(500, "Enter");
  a.keys.After(500, "Enter");
  a.keys.After(300, "Left");
  a.keys.After(300, "Left");
  a.keys.After(300, "Enter");  // speed 3
  a.PressInFrame(1, 1, 11, "Up");
  a.PressInFrame(1, 1, 31, "Up");
  LoseAllLives(a, 1, 169);
  ASSERT_EQ(a.Run(a.keys.last() + 3000).status, 3);
  ASSERT_EQ(a.ReadGameFile("hs._dt"), SavedLine({75, 0, 0, 0, 0})) << "A's plan earns 75";
  PlayLevelOneForTheMonk(b);
  b.dir.Write("run.keys", b.keys.Text());

  const fs::path saves = a.dir.path() / "saves";
  fs::create_directories(saves);
  for (const char* file : {"state._dt", "hs._dt"}) fs::copy_file(a.base() / file, saves / file);
  const auto play = [&](Scenario& s, std::int64_t untilMs) {
    return std::vector<std::string>{
        "--data", s.base().string(),   "--save-dir", saves.string(),
        "--keys", s.keysFile.string(), "--until",    std::to_string(untilMs)};
  };

  std::unique_ptr<Background> gameA;
  {
    const ScopedVariable preload("LD_PRELOAD", ZWERK_STOP_AT_RENAME);
    const ScopedVariable at("ZWERK_STOP_AT_RENAME", "hs._dt");
    // The shim comes before the sanitizers' runtime in a sanitized build.
    const ScopedVariable asan("ASAN_OPTIONS", "verify_asan_link_order=0");
    gameA = std::make_unique<Background>(ReplayProgram(), play(a, a.keys.last() + 3000),
                                         a.dir.path(), a.dir.path() / "a.log");
  }
  pid_t pidA = 0;
  ASSERT_TRUE(WaitFor(
      [&] { return (pidA = WriterOfFreshFile(saves, "hs._dt")) > 0 && Stopped(pidA); }, 60'000))
      << "A never stopped in its save: " << a.dir.Read("a.log");
  struct LetGo {
    pid_t pid;
    ~LetGo() { ::kill(pid, SIGCONT); }
  } letGo{pidA};

  Background gameB(ReplayProgram(), play(b, b.keys.last() + 5000), b.dir.path(),
                   b.dir.path() / "b.log");
  // B reaches its level end and waits for A's lock, saying so; a B that does
  // not wait ends instead.
  const bool waited =
      WaitForText(b.dir.path() / "b.log", "waiting for another game's save", gameB, 120'000);
  EXPECT_TRUE(waited) << b.dir.Read("b.log");
  if (waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(gameB.Running()) << "B still waits while A is stopped";
    EXPECT_EQ(ReadFile(saves / "hs._dt"), SavedLine({0, 0, 0, 0, 0})) << "nothing written yet";
  }
  ::kill(pidA, SIGCONT);
  EXPECT_TRUE(WaitFor([&] { return !gameA->Running(); }, 60'000));
  EXPECT_TRUE(WaitFor([&] { return !gameB.Running(); }, 60'000));
  EXPECT_EQ(gameA->Stop(), 3) << a.dir.Read("a.log");
  EXPECT_EQ(gameB.Stop(), 3) << b.dir.Read("b.log");

  EXPECT_EQ(ReadFile(saves / "hs._dt"), SavedLine({3585, 0, 0, 0, 0}))
      << "B's high score, saved after A's and merged with it";
  EXPECT_NE(b.dir.Read("b.log").find("zwerk-replay: saving, the other game's save ended"),
            std::string::npos)
      << b.dir.Read("b.log");
  for (const auto& entry : fs::directory_iterator(saves))
    EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos)
        << "a fresh file left behind: " << entry.path();
}

}  // namespace
}  // namespace zwerk::test::replay
