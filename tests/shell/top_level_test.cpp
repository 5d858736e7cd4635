// Start-up, the top-level loop and its two ways out.
#include <gtest/gtest.h>
#include <pthread.h>

#include "device/key_string.h"
#include "shell/start_up.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

using test::Ms;

// Keys that get through the intro: both splashes, a skip at the first key
// check, then the title.
void PassTheIntro(test::Rig& rig) {
  rig.Press(10, keys::kEnter);
  rig.Press(20, keys::kEnter);
  rig.Press(30, keys::kEnter);
  rig.Press(3000, keys::kEnter);
}

TEST(StartUpTest, SetsTheDefaultsAfterTheIntro) {
  test::Rig rig;
  rig.dir.Write("state._dt", " 1             1 \r\n");  // not read at start-up
  PassTheIntro(rig);
  StartUp(rig.game);
  const GameState& s = rig.game.state;
  EXPECT_EQ(s.mainMenuRow, 9);
  EXPECT_EQ(s.menuDrawn, 0);
  EXPECT_EQ(s.menuRow, 8);
  EXPECT_EQ(s.lives, 3);
  EXPECT_EQ(s.gameSpeed, 1);
  EXPECT_EQ(s.yoxelUnlocked, 0);
  EXPECT_EQ(s.monkUnlocked, 0);
  EXPECT_EQ(rig.device.displayMode(), 13);
  EXPECT_EQ(rig.game.slots[0].CapacityWords(), 1501u);
}

TEST(StartUpTest, AMissingSpriteStopsTheProgramBeforeTheIntro) {
  test::Rig rig;
  std::filesystem::remove(rig.dir.path() / "COP.PUT");
  rig.Press(1000, keys::kEnter);
  EXPECT_EQ(RunGame(rig.device), 255);
  EXPECT_EQ(rig.device.displayMode(), 3) << "nothing of the intro was shown";
}

class CountScreens : public RunObserver {
 public:
  void ScreenStarted(const GameState&) override { ++screens; }
  void FrameEnded(const GameState&, FrameEnd, bool) override {}
  int screens = 0;
};

// Runs RunGame on a thread with a small stack: transfers that nested calls
// would overflow it long before the games are played.
struct SmallStackRun {
  test::Rig* rig;
  CountScreens* observer;
  int status = -1;
  static void* Body(void* arg) {
    auto* self = static_cast<SmallStackRun*>(arg);
    self->status = RunGame(self->rig->device, self->observer);
    return nullptr;
  }
};

TEST(TopLevelTest, ManyGamesInARowKeepTheStackBounded) {
  test::Rig rig;
  PassTheIntro(rig);
  constexpr int kGames = 1500;
  // Every other game: play entry, take the character, take the speed, then
  // Esc in the first frame back to the main menu; in between, Esc straight
  // from the select screen.
  std::int64_t t = 4000;
  for (int i = 0; i < kGames; ++i) {
    for (const std::string& key : {keys::kEnter, keys::kEnter, keys::kEnter, keys::kEsc})
      rig.Press(t += 100, key);
    for (const std::string& key : {keys::kEnter, keys::kEsc}) rig.Press(t += 100, key);
  }
  rig.host.StopAt(Ms(t + 1000));

  CountScreens observer;
  SmallStackRun run{&rig, &observer};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, &SmallStackRun::Body, &run), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);

  EXPECT_EQ(run.status, HeadlessHost::kStoppedStatus);
  EXPECT_EQ(observer.screens, kGames);
  EXPECT_EQ(rig.game.state.mainMenuRow, 0) << "the game record lives inside RunGame";
}

}  // namespace
}  // namespace zwerk
