// A window whose save waits for another game's lock says so in its title and
// keeps answering: the save lands once the lock is let go, and a close
// meanwhile ends the game in failure without a save made unlocked.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "os/file_lock.h"
#include "shell/main_menu.h"
#include "tests/replay/real_window.h"

namespace zwerk::test::replay {
namespace {

namespace fs = std::filesystem;

const char* const kWaitingTitle = "Zwerk Day - waiting for another game's save\n";

class WindowLockWait : public RealWindow {
 protected:
  // Starts the window on a save folder whose lock this test holds, playing
  // to the main menu's unlock key, which saves at once; returns the window's
  // id once its title says it waits.
  std::string StartAndWait() {
    fs::create_directories(saves);
    for (const char* file : {"state._dt", "hs._dt"}) fs::copy_file(s.base() / file, saves / file);
    other = file_io::FileLock::Try(saves);
    EXPECT_TRUE(other.held());
    PassIntro(s.keys);
    s.keys.After(500, std::string(1, kUnlockKey));
    s.dir.Write("run.keys", s.keys.Text());
    window = std::make_unique<Background>(
        game,
        std::vector<std::string>{"--data", s.base().string(), "--save-dir", saves.string(),
                                 "--play", s.keysFile.string()},
        s.base(), log);
    const std::string id = FindGameWindow(tools, *window);
    EXPECT_FALSE(id.empty()) << "no game window: " << ReadFile(log);
    if (id.empty()) return id;
    EXPECT_TRUE(TitleBecomes(id, kWaitingTitle)) << ReadFile(log);
    return id;
  }

  bool TitleBecomes(const std::string& id, const std::string& title) {
    for (int i = 0; i < 200; ++i) {
      if (RunProgram(tools.path.at("xdotool"), {"getwindowname", id}).out == title) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  fs::path saves = s.dir.path() / "saves", log = s.dir.path() / "game.log";
  file_io::FileLock other;
  std::unique_ptr<Background> window;
};

TEST_F(WindowLockWait, TheTitleSaysItWaitsAndTheSaveLandsWhenTheLockIsLetGo) {
  const std::string id = StartAndWait();
  ASSERT_FALSE(id.empty());
  EXPECT_NE(ReadFile(log).find("zwerk-day: waiting for another game's save in " + saves.string()),
            std::string::npos)
      << ReadFile(log);
  EXPECT_EQ(ReadFile(saves / "state._dt"), SavedLine({0, 0})) << "nothing saved without the lock";
  other.Release();
  EXPECT_TRUE(TitleBecomes(id, kKeyWaitTitle)) << "the notice ends with the wait";
  EXPECT_EQ(ReadFile(saves / "state._dt"), SavedLine({0, 1})) << ReadFile(log);
  EXPECT_TRUE(window->Running()) << ReadFile(log);
  window->Stop();
}

TEST_F(WindowLockWait, AClosedWindowEndsInFailureWithoutSaving) {
  const std::string id = StartAndWait();
  ASSERT_FALSE(id.empty());
  CloseWindow(tools, id);
  for (int i = 0; i < 100 && window->Running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(window->Running()) << "the close is answered while the save waits";
  EXPECT_EQ(window->Stop(), 255) << ReadFile(log);
  EXPECT_NE(ReadFile(log).find("Save given up: another game holds the save folder"),
            std::string::npos)
      << ReadFile(log);
  EXPECT_EQ(ReadFile(saves / "state._dt"), SavedLine({0, 0})) << "nothing saved without the lock";
}

}  // namespace
}  // namespace zwerk::test::replay
