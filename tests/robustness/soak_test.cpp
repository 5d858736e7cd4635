// A soak: many games of random keys at every speed, back to back in one
// process. None crashes or ends in a fatal error, each stops within its time,
// and the process holds no more memory after the last game than after the first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "device/key_string.h"
#include "shell/main_menu.h"
#include "shell/start_up.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

namespace fs = std::filesystem;
using test::Ms;

#if defined(__SANITIZE_ADDRESS__)
#define ZWERK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZWERK_UNDER_ASAN 1
#endif
#endif

#ifdef ZWERK_UNDER_ASAN
// The sanitizers make every game several times slower and hold freed memory
// back on purpose, so they play fewer games and leave the memory check to
// their own leak report.
constexpr int kGames = 100;
constexpr bool kCheckMemory = false;
#else
constexpr int kGames = 1000;
constexpr bool kCheckMemory = true;
#endif

constexpr std::int64_t kPlayMs = 20'000;  // random keys, after the run has started
constexpr std::int64_t kMemorySlack = 1 << 20;

std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

class FirstSpeed : public RunObserver {
 public:
  void ScreenStarted(const GameState& state) override {
    if (speed == 0) speed = state.gameSpeed;
  }
  void FrameEnded(const GameState&, FrameEnd, bool) override {}
  int speed = 0;
};

// The way into a run at `speed`, then random keys: tricks, pauses, Esc back to
// the menus, the unlock key, whatever the dice say.
std::int64_t PressAGame(HeadlessHost& host, int speed, std::mt19937& random) {
  std::int64_t t = 0;
  for (int i = 0; i < 5; ++i) host.Press(Ms(t += 500), keys::kEnter);  // intro, menu
  host.Press(Ms(t += 300), keys::kEnter);                              // the first skater
  for (int i = 1; i < speed; ++i) host.Press(Ms(t += 200), keys::kLeft);
  host.Press(Ms(t += 200), keys::kEnter);
  const std::string keys[] = {keys::kUp,    keys::kDown,
                              keys::kLeft,  keys::kRight,
                              keys::kUp,    keys::kDown,
                              keys::kSpace, keys::kEnter,
                              keys::kEsc,   std::string(1, kUnlockKey),
                              "x",          ""};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(keys) - 1);
  std::uniform_int_distribution<std::int64_t> gap(10, 600);
  const std::int64_t end = t + kPlayMs;
  while (t < end) host.Press(Ms(t += gap(random)), keys[pick(random)]);
  return end;
}

TEST(Soak, GamesOfRandomKeysAtEverySpeed) {
  const fs::path real = test::RealDataDir();
  ASSERT_TRUE(fs::exists(real / "bg._dt")) << "generated data folder not found";
  test::TempDir dir;
  fs::copy(real, dir.path());

  std::mt19937 random(2024);
  std::int64_t afterFirst = 0;
  for (int game = 0; game < kGames; ++game) {
    const int speed = game % 3 + 1;
    HeadlessHost host;
    const std::int64_t end = PressAGame(host, speed, random);
    host.StopAt(Ms(end));
    Device device(host, dir.path());
    FirstSpeed observer;
    const int status = RunGame(device, &observer);
    ASSERT_TRUE(status == HeadlessHost::kStoppedStatus || status == 0)
        << "game " << game << " ended with status " << status << ": "
        << test::ScreenText(device.frame(), device.textColour());
    ASSERT_LE(host.Now(), Ms(end)) << "game " << game;
    EXPECT_EQ(observer.speed, speed) << "game " << game;
    if (game == 0) afterFirst = ResidentBytes();
  }
  const std::int64_t afterLast = ResidentBytes();
  RecordProperty("games", kGames);
  RecordProperty("residentGrowthBytes", std::to_string(afterLast - afterFirst));
  if (kCheckMemory) {
    EXPECT_LE(afterLast - afterFirst, kMemorySlack)
        << "after the first game " << afterFirst << " bytes, after the last " << afterLast;
  }
}

}  // namespace
}  // namespace zwerk
