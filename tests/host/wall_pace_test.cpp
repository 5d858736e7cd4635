// The game's time on a wall clock: waits that nothing is seen in cost no
// wake-up, and a resting loop gives the same game's time and the same key
// moments as a host that woke at every refresh.
#include "host/wall_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "device/retrace.h"

namespace zwerk::host {
namespace {

constexpr Nanos kMs = 1'000'000;
constexpr Nanos kEpoch = 7'000'000'000'000;  // the wall clock's reading at the start

// A wall clock that moves only when slept on, with keys that go down at
// moments of it.
struct FakeWall {
  Nanos now = kEpoch;
  int sleeps = 0;  // plain sleeps and waits for input alike
  std::vector<Nanos> keys;
  std::size_t noticed = 0, taken = 0;

  void SleepTo(Nanos moment) {
    ++sleeps;
    now = std::max(now, moment);
  }
  // What the host's look at its events finds by now.
  void Notice() {
    while (noticed < keys.size() && keys[noticed] <= now) ++noticed;
  }
  bool KeyWaiting() const { return noticed > taken; }
};

// A host on the fake wall, and the device's polls on it.
class PacedHost {
 public:
  PacedHost() : pace([this] { return wall.now; }, [this](Nanos moment) { wall.SleepTo(moment); }) {}

  // The device's keyboard poll, as a host makes it.
  std::optional<Nanos> Poll() {
    pace.Polled();
    if (!pace.ahead()) {
      pace.CatchUp();
      wall.Notice();
    }
    const std::optional<Nanos> at = pace.Look();
    if (!at || wall.noticed == wall.taken) return std::nullopt;
    wall.taken = wall.noticed;
    return at;
  }

  // A menu waiting for a key: empty polls, and after a few a wait until the
  // next refresh at each, resting or not. Returns the moment of the game's
  // time the key was taken at, if it came before `end`.
  std::optional<Nanos> WaitForKey(bool resting, Nanos end) {
    for (int empty = 0; pace.game() < end;) {
      if (const std::optional<Nanos> at = Poll()) return at;
      if (++empty < 3) continue;
      std::optional<Nanos> rest;
      if (resting) rest = pace.Wall() + WallPace::kRestLook;
      pace.WaitForInput(
          retrace::NextRefreshStart(pace.game()), rest, [this] { return wall.KeyWaiting(); },
          [this](Nanos until) { return WaitOnWall(until); });
    }
    return std::nullopt;
  }

  FakeWall wall;
  WallPace pace;

 private:
  // The host's wait for input: until a key goes down or the wall reaches `until`.
  bool WaitOnWall(Nanos until) {
    ++wall.sleeps;
    if (wall.KeyWaiting()) return true;
    if (wall.noticed < wall.keys.size() && wall.keys[wall.noticed] <= pace.WallAt(until)) {
      wall.now = std::max(wall.now, wall.keys[wall.noticed++]);
      return true;
    }
    wall.now = std::max(wall.now, pace.WallAt(until));
    return false;
  }
};

class WallPaceTest : public ::testing::Test {
 protected:
  PacedHost host;
  FakeWall& wall = host.wall;
  WallPace& pace = host.pace;
};

TEST_F(WallPaceTest, ARideFrameWakesOnceWhateverItsWaits) {
  pace.Waited(retrace::RefreshStart(1));
  for (int waits : {4, 3, 1}) {  // speeds 1, 2 and 3
    const int sleepsBefore = wall.sleeps;
    for (int frame = 0; frame < 20; ++frame) {
      host.Poll();
      EXPECT_EQ(wall.now, pace.WallAt(pace.game() - game_time::kPollCost))
          << "the poll looks at the keys when the frame's time has come";
      pace.Waited(retrace::NextRefreshStart(pace.game()));
      for (int i = 1; i < waits; ++i) pace.Waited(retrace::NextRefreshStart(pace.game()));
      EXPECT_TRUE(retrace::InRetrace(pace.game()));
    }
    EXPECT_EQ(wall.sleeps - sleepsBefore, 20) << waits << " waits a frame";
  }
}

TEST_F(WallPaceTest, AWallFarBehindLetsTheGameGoOnFromWhereItIs) {
  pace.Waited(10 * kMs);
  pace.CatchUp();
  EXPECT_EQ(wall.now, pace.WallAt(10 * kMs));
  wall.now += 50 * kMs;  // a late wake-up: the game's time hurries after it
  pace.Waited(20 * kMs);
  pace.CatchUp();
  EXPECT_EQ(pace.Wall(), 60 * kMs);
  wall.now += 900 * kMs;  // a stalled machine: the game's time goes on from here
  pace.Waited(30 * kMs);
  pace.CatchUp();
  EXPECT_EQ(pace.Wall(), 30 * kMs);
  pace.Waited(40 * kMs);
  pace.CatchUp();
  EXPECT_EQ(pace.Wall(), 40 * kMs) << "and is kept from there";
  EXPECT_EQ(pace.game(), 40 * kMs);
}

struct KeyCase {
  const char* what;
  Nanos downAt;  // on the wall, from the start
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class RestingLoop : public ::testing::TestWithParam<KeyCase> {};

// The same menu on two hosts: one that looks at the clock at every refresh,
// one that rests. Both take the key at the same moment of the game's time.
TEST_P(RestingLoop, TakesTheKeyWhereAHostAwakeAtEveryRefreshTakesIt) {
  const KeyCase c = GetParam();
  PacedHost awake, resting;
  awake.wall.keys = resting.wall.keys = {kEpoch + c.downAt};
  const std::optional<Nanos> awakeAt = awake.WaitForKey(false, 20'000 * kMs);
  const std::optional<Nanos> restingAt = resting.WaitForKey(true, 20'000 * kMs);
  ASSERT_TRUE(awakeAt);
  EXPECT_EQ(restingAt, awakeAt);
  EXPECT_EQ(resting.pace.game(), awake.pace.game());
  EXPECT_GE(*awakeAt, c.downAt) << "no key is taken before it went down";
  EXPECT_LE(*awakeAt, c.downAt + retrace::RefreshStart(1)) << "nor a refresh after";
  // Awake: a wake-up a refresh. Resting: one a second, and one for the key.
  EXPECT_LE(resting.wall.sleeps, 3 + c.downAt / WallPace::kRestLook)
      << awake.wall.sleeps << " awake";
}

INSTANTIATE_TEST_SUITE_P(
    WallPace, RestingLoop,
    ::testing::Values(KeyCase{"AtOnce", 0}, KeyCase{"InTheFirstRefresh", 5 * kMs},
                      KeyCase{"InTheFirstRest", 300 * kMs},
                      KeyCase{"OnARefreshStart", retrace::RefreshStart(40)},
                      KeyCase{"JustAfterARefreshStart", retrace::RefreshStart(40) + kMs / 2},
                      KeyCase{"AtARestsLastLook", 1000 * kMs},
                      KeyCase{"AfterSeveralRests", 3'456 * kMs},
                      KeyCase{"LongAfter", 15'000 * kMs}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(WallPaceRestTest, ARestThatSeesNoKeyRunsItsPollsAtOnceAndKeepsTheGamesTime) {
  PacedHost awake, resting;
  EXPECT_FALSE(awake.WaitForKey(false, 3'000 * kMs));
  EXPECT_FALSE(resting.WaitForKey(true, 3'000 * kMs));
  EXPECT_EQ(resting.pace.game(), awake.pace.game()) << "the same polls, a refresh each";
  EXPECT_GT(awake.wall.sleeps, 200);
  EXPECT_LE(resting.wall.sleeps, 4) << "one look at the clock a second";
  EXPECT_LE(resting.pace.Wall(), resting.pace.game() + WallPace::kRestLook)
      << "the wall ahead of the game by a rest at most";
}

}  // namespace
}  // namespace zwerk::host
