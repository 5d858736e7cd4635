// The key queue, the retrace waits and the waits of whole seconds.
#include <gtest/gtest.h>

#include "device/device.h"
#include "device/key_string.h"
#include "device/retrace.h"
#include "host/game_time.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

using test::Ms;

// The clock here is the host's own, moved on by waits, sleeps and polls, which is why the tests
// can compare times to the nanosecond. Press gives a key a moment in that time, and the key can be
// polled only once the clock has passed it. The members must stay in this order, because the
// device is built from the host and the folder's path.
class KeyboardTimingTest : public ::testing::Test {
 protected:
  KeyboardTimingTest() : device(host, dir.path()) {}
  test::TempDir dir;
  HeadlessHost host;
  Device device;
};

TEST_F(KeyboardTimingTest, PollsReturnQueuedKeysOldestFirst) {
  EXPECT_EQ(device.PollKey(), "");
  host.Press(Ms(5), keys::kUp);
  host.Press(Ms(5), "a");
  host.SleepUntil(Ms(10));
  EXPECT_EQ(device.PollKey(), keys::kUp);
  EXPECT_EQ(device.PollKey(), "a");
  EXPECT_EQ(device.PollKey(), "");
}

TEST_F(KeyboardTimingTest, TheQueueHoldsFifteenKeys) {
  // All twenty keys, 'a' to 't', arrive in the same millisecond. The first fifteen, up to 'o', are
  // kept, and a key that finds the queue full is dropped without pushing out an older one.
  for (int i = 0; i < 20; ++i) host.Press(Ms(1), std::string(1, static_cast<char>('a' + i)));
  host.SleepUntil(Ms(2));
  std::string got;
  // An empty string means that no key is queued, so it ends the draining loop.
  for (std::string k = device.PollKey(); !k.empty(); k = device.PollKey()) got += k;
  EXPECT_EQ(got, "abcdefghijklmno");
}

TEST_F(KeyboardTimingTest, ModifierAloneQueuesNothing) {
  host.PressModifier(Ms(1));
  host.SleepUntil(Ms(2));
  EXPECT_EQ(device.PollKey(), "");
}

TEST_F(KeyboardTimingTest, TwoRetraceWaitsInARowReturnInTheSameRetrace) {
  // A refresh lasts about 14.27 ms, so 3 ms lies in refresh 0, long past its retrace. The first
  // wait therefore runs to the start of refresh 1, and the second finds that retrace still on and
  // returns without moving the clock.
  host.SleepUntil(Ms(3));
  device.WaitRetrace();
  const host::Nanos first = device.Now();
  EXPECT_TRUE(retrace::InRetrace(first));
  EXPECT_EQ(first, retrace::RefreshStart(1));
  device.WaitRetrace();
  EXPECT_EQ(device.Now(), first);
}

TEST_F(KeyboardTimingTest, NextRetraceWaitAlwaysWaitsForANewRefresh) {
  device.WaitRetrace();
  // The clock stands inside the retrace of refresh k here. WaitRetrace would return at once from
  // this point, while each WaitNextRetrace has to reach another refresh, first k + 1 and then k +
  // 2.
  const std::int64_t k = retrace::RefreshIndex(device.Now());
  device.WaitNextRetrace();
  device.WaitNextRetrace();
  EXPECT_EQ(device.Now(), retrace::RefreshStart(k + 2));
}

TEST_F(KeyboardTimingTest, AKeyPollCostsMoreThanTheRetraceInterval) {
  device.WaitRetrace();
  device.PollKey();
  EXPECT_FALSE(retrace::InRetrace(device.Now())) << "one frame never runs twice in a retrace";
}

TEST(RetraceTest, RefreshPeriodIsSeventyPointZeroEightSixHertz) {
  // The long span shows up a rounded period. One refresh takes about 14,268,184.8 ns, and dropping
  // the fraction would end 56,176 ns early after 70,086 of them.
  EXPECT_EQ(retrace::RefreshStart(70086), 1'000'000'000'000) << "70,086 refreshes take 1,000 s";
  EXPECT_EQ(retrace::RefreshIndex(retrace::RefreshStart(5)), 5);
  EXPECT_EQ(retrace::RefreshIndex(retrace::RefreshStart(5) - 1), 4);
  // The retrace is the first 64,000 ns of a refresh, with the end itself left out.
  EXPECT_TRUE(retrace::InRetrace(retrace::RefreshStart(9) + 63'999));
  EXPECT_FALSE(retrace::InRetrace(retrace::RefreshStart(9) + 64'000));
}

TEST_F(KeyboardTimingTest, WholeSecondsAreClockTicks) {
  struct Case {
    int seconds;
    int ticks;
  };
  // The clock ticks 18.2 times a second and a wait is rounded to the nearest whole tick: 2 s is
  // 36.4 ticks and becomes 36, 3 s is 54.6 and becomes 55.
  for (const Case c : {Case{2, 36}, Case{3, 55}, Case{5, 91}, Case{1, 18}, Case{4, 73}}) {
    const host::Nanos start = device.Now();
    device.WaitSeconds(c.seconds);
    EXPECT_EQ(device.Now() - start, std::int64_t{c.ticks} * 10'000'000'000 / 182) << c.seconds;
  }
}

TEST_F(KeyboardTimingTest, AKeyDuringATimedWaitEndsItAndStaysQueued) {
  host.Press(Ms(700), keys::kEnter);
  device.WaitSeconds(5);
  EXPECT_EQ(device.Now(), Ms(700));
  EXPECT_EQ(device.PollKey(), keys::kEnter);
}

TEST_F(KeyboardTimingTest, ShiftEndsATimedWaitButQueuesNothing) {
  host.PressModifier(Ms(300));
  device.WaitSeconds(3);
  EXPECT_EQ(device.Now(), Ms(300));
  EXPECT_EQ(device.PollKey(), "");
}

TEST_F(KeyboardTimingTest, AKeyQueuedBeforeATimedWaitDoesNotShortenIt) {
  host.Press(Ms(1), "q");
  host.SleepUntil(Ms(2));
  device.WaitSeconds(2);
  // The wait is counted from its own start at 2 ms, not from a tick boundary. Only a key that
  // arrives while the wait runs can end it.
  EXPECT_EQ(device.Now(), Ms(2) + 36 * 10'000'000'000 / 182);
  EXPECT_EQ(device.PollKey(), "q");
}

// Which waits a host may rest in (look at its clock seldom): a polling loop
// that finds nothing, never a timed wait, whose end shows something new.
TEST(WaitKindTest, OnlyAPollingLoopRestsAndATimedWaitIsOneWait) {
  // Both overrides pass on to the same base wait, so the clock moves alike whichever the device
  // picks and only the counts differ.
  struct CountingHost : HeadlessHost {
    void WaitForInput(Nanos deadline) override {
      ++waits;
      HeadlessHost::WaitForInput(deadline);
    }
    void RestForInput(Nanos deadline) override {
      ++rests;
      HeadlessHost::WaitForInput(deadline);
    }
    int waits = 0, rests = 0;
  };
  test::TempDir dir;
  CountingHost host;
  Device device(host, dir.path());

  device.WaitSeconds(3);
  EXPECT_EQ(host.waits, 1) << "one wait to its end";
  EXPECT_EQ(host.rests, 0);

  device.PollKey();
  device.PollKey();
  EXPECT_EQ(host.rests, 0) << "a couple of polls in a row are no loop";

  // Half a second is about 35 refreshes, so a loop that rests once in each passes 30 easily. The
  // count of waits stays at the 1 left by WaitSeconds.
  const host::Nanos pressed = host.Now() + Ms(500);
  host.Press(pressed, keys::kEnter);
  EXPECT_EQ(device.WaitForKey(), keys::kEnter);
  EXPECT_EQ(host.waits, 1);
  EXPECT_GT(host.rests, 30) << "a rest a refresh on this host";
  EXPECT_EQ(device.Now(), pressed + host::game_time::kPollCost);
}

TEST_F(KeyboardTimingTest, FatalErrorShowsItsMessageUntilAKeyIsPressed) {
  device.SetDisplayMode(13);
  device.SetTextColour(2);
  host.Press(Ms(100), "x");  // during the short pause: discarded
  host.Press(Ms(9000), "y");
  EXPECT_EQ(test::ExitStatusOf([&] { device.Fatal("Bad file mode", "data/bg._dt"); }), 255);
  EXPECT_EQ(test::CellText(device.frame(), 2, 1, 26), "Bad file mode: data/bg._dt");
  EXPECT_EQ(test::CellText(device.frame(), 3, 1, 31), "Hit any key to return to system");
  EXPECT_GE(device.Now(), Ms(9000)) << "the key pressed during the pause does not end it";
}

}  // namespace
}  // namespace zwerk
