// Tricks and obstacle rules meeting inside PlayRun, with scripted keys.
#include <gtest/gtest.h>

#include "device/key_string.h"
#include "tests/run/run_driver.h"

namespace zwerk {
namespace {

using test::FrameAtX;
using test::FrameRecord;
using test::RunDriver;
using test::RunRig;

constexpr int kStreet = -1;  // no sprite drawn where the skater is

struct SeenPose {
  int frame;  // counted from the frame that read the trick's key
  int pose;   // a Pose, or kStreet
};

struct RunTrick {
  const char* name;
  std::string secondKey;
  int secondKeyAt;  // ollie frame that reads it
  int completesIn;
  int score;
  int cooldownLeft;  // trickCooldown at the end of the completing frame
  std::vector<SeenPose> seen;
};

void PrintTo(const RunTrick& c, std::ostream* os) { *os << c.name; }

const RunTrick kRunTricks[] = {
    {"Ollie",
     "",
     0,
     19,
     10,
     0,
     {{2, int(Pose::kOllie1)}, {10, int(Pose::kOllie2)}, {20, int(Pose::kStanding)}}},
    {"Kickflip",
     keys::kDown,
     9,
     18,
     50,
     4,
     {{3, int(Pose::kFlip1)}, {12, int(Pose::kFlip2)}, {16, kStreet}, {19, int(Pose::kStanding)}}},
    {"IndyGrab", keys::kUp, 6, 18, 75, 14, {{5, int(Pose::kIndy)}}},
    {"Impossible", keys::kLeft, 1, 18, 75, 9, {{5, int(Pose::kImpossible)}}},
    {"ShuvIt",
     keys::kRight,
     19,
     18,
     60,
     5,
     {{3, int(Pose::kShuv1)}, {9, int(Pose::kShuv2)}, {15, int(Pose::kStanding)}}},
};

class TrickInTheRun : public ::testing::TestWithParam<RunTrick> {};

// Level 5, screen 5 has no rule, so the heights are the tricks' own.
TEST_P(TrickInTheRun, IsDrawnAndPaidAsInItsOwnSteps) {
  const RunTrick& t = GetParam();
  RunRig rig(5, 5);
  RunDriver run(rig);
  const int up = 10, start = up + t.secondKeyAt;
  run.KeyInFrame(up, keys::kUp);
  if (!t.secondKey.empty()) run.KeyInFrame(start, t.secondKey);
  const int end = start + t.completesIn;
  run.KeyInFrame(end + 4, keys::kEsc);
  std::vector<int> drawn;
  int yBefore = 145;
  run.onFrameEnd = [&](const FrameRecord& f) {
    const std::uint8_t c = rig.device.frame().At(f.state.skaterX - 2, yBefore);
    int pose = kStreet;
    for (int p = 0; p < kPoseCount; ++p)
      if (c == test::FixtureSpriteColour(PoseSlot(1, static_cast<Pose>(p)))) pose = p;
    drawn.push_back(pose);
    yBefore = f.state.skaterY;
  };
  EXPECT_EQ(run.Play(), TopState::kMainMenu);

  for (int i = 0; i < end + 4; ++i) EXPECT_EQ(run.ScoreGainedIn(i), i == end ? t.score : 0) << i;
  const GameState& done = run.frames().at(static_cast<std::size_t>(end)).state;
  EXPECT_EQ(done.trickCooldown, t.cooldownLeft);
  EXPECT_EQ(done.skaterY, 145);
  for (int i = up; i < end; ++i)
    EXPECT_LT(run.frames().at(static_cast<std::size_t>(i)).state.skaterY, 145)
        << "in the air " << i;
  for (const SeenPose& p : t.seen)
    EXPECT_EQ(drawn.at(static_cast<std::size_t>(start + p.frame)), p.pose) << "frame " << p.frame;
}

INSTANTIATE_TEST_SUITE_P(PlayRun, TrickInTheRun, ::testing::ValuesIn(kRunTricks),
                         [](const auto& p) { return std::string(p.param.name); });

// --- The bails that test y > 125 ---

struct LowBail {
  const char* name;
  int screen, carX;
  std::vector<std::pair<int, std::string>> keys;  // frames before the car's
  bool bails;
};

void PrintTo(const LowBail& c, std::ostream* os) { *os << c.name; }

const LowBail kLowBails[] = {
    {"GroundBails", 2, 71, {}, true},
    {"OlliePasses", 2, 71, {{5, keys::kUp}}, false},
    {"ImpossiblePasses", 2, 71, {{5, keys::kUp}, {4, keys::kLeft}}, false},
    {"IndyGrabPasses", 2, 71, {{15, keys::kUp}, {7, keys::kUp}}, false},
    {"EarlyKickflipPasses", 2, 71, {{15, keys::kUp}, {7, keys::kDown}}, false},
    {"LateKickflipBails", 2, 71, {{15, keys::kUp}, {10, keys::kDown}}, true},
    {"ShuvItBails", 2, 71, {{5, keys::kUp}, {4, keys::kRight}}, true},
    {"FirstCarOfScreen5CatchesTheGround", 5, 21, {}, true},
    {"FirstCarOfScreen5LetsAnOlliePass", 5, 21, {{4, keys::kUp}}, false},
};

class LevelFourCars : public ::testing::TestWithParam<LowBail> {};

TEST_P(LevelFourCars, LetThroughWhatIsHighEnough) {
  const LowBail& c = GetParam();
  RunRig rig(4, c.screen);
  RunDriver run(rig);
  const int car = FrameAtX(c.carX);
  for (const auto& [before, key] : c.keys) run.KeyInFrame(car - before, key);
  if (c.bails) run.AnswerBailInFrame(car);
  // Before a skater sent back to x = 3 meets the same car again.
  run.KeyInFrame(car + 5, keys::kEsc);
  EXPECT_EQ(run.Play(), TopState::kMainMenu);
  const FrameRecord& atCar = run.frames().at(static_cast<std::size_t>(car));
  EXPECT_EQ(atCar.bailed, c.bails);
  // Over the car's front, the ride puts him on its roof in the same frame.
  if (!c.bails) {
    EXPECT_EQ(atCar.state.skaterY, 116);
  }
  for (int i = 0; i < car + 5; ++i)
    EXPECT_EQ(run.frames().at(static_cast<std::size_t>(i)).bailed, c.bails && i == car) << i;
}

INSTANTIATE_TEST_SUITE_P(PlayRun, LevelFourCars, ::testing::ValuesIn(kLowBails),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PlayRun, AShuvItCaughtByABailGoesOnAndIsPaid) {
  RunRig rig(4, 2);
  RunDriver run(rig);
  const int car = FrameAtX(71);
  run.KeyInFrame(car - 5, keys::kUp);
  run.KeyInFrame(car - 4, keys::kRight);
  run.AnswerBailInFrame(car);
  run.KeyInFrame(car + 20, keys::kEsc);
  EXPECT_EQ(run.Play(), TopState::kMainMenu);
  EXPECT_TRUE(run.frames().at(car).bailed);
  EXPECT_EQ(run.frames().at(car).state.shuvActive, 1);
  const int paid = car - 4 + 18;
  for (int i = car; i < car + 20; ++i) EXPECT_EQ(run.ScoreGainedIn(i), i == paid ? 60 : 0) << i;
}

// --- Screen 1 of levels 1 and 2: the trash can's long landing ---

class TrashCanLanding : public ::testing::TestWithParam<int> {};

TEST_P(TrashCanLanding, Pays2500From221To269OnTheGround) {
  const int level = GetParam();
  RunRig rig(level, 1);
  RunDriver run(rig);
  if (level == 2) {
    // A long kickflip over the spike (x = 91..129), then the cooldown runs out.
    run.KeyInFrame(FrameAtX(89), keys::kUp);
    run.KeyInFrame(FrameAtX(89) + 9, keys::kDown);
  }
  run.KeyInFrame(FrameAtX(161), keys::kUp);  // over the trash can's front at x = 169
  run.KeyInFrame(140, keys::kEsc);
  EXPECT_EQ(run.Play(), TopState::kMainMenu);
  int landing = 0;
  for (int i = FrameAtX(221); i <= FrameAtX(269); ++i) {
    landing += run.ScoreGainedIn(i);
    EXPECT_EQ(run.frames().at(static_cast<std::size_t>(i)).state.skaterY, 145) << i;
  }
  EXPECT_EQ(landing, 2500);
  for (const FrameRecord& f : run.frames()) EXPECT_FALSE(f.bailed) << f.index;
  // The ollie, then level 2's kickflip and its bonus over the trash can at x = 199 and 201.
  EXPECT_EQ(run.frames().at(FrameAtX(269)).state.score, level == 1 ? 2510 : 2760);
}

INSTANTIATE_TEST_SUITE_P(PlayRun, TrashCanLanding, ::testing::Values(1, 2),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

TEST(PlayRun, Level2Screen2PaysTheBonusThenBails) {
  RunRig rig(2, 2);
  RunDriver run(rig);
  run.KeyInFrame(FrameAtX(89), keys::kUp);  // over the first spike
  run.KeyInFrame(FrameAtX(89) + 9, keys::kDown);
  // An ollie that lands at x = 199, on the second spike's bail window.
  const int landsAt = FrameAtX(199);
  run.KeyInFrame(landsAt - 19, keys::kUp);
  run.AnswerBailInFrame(landsAt);
  run.KeyInFrame(landsAt + 3, keys::kEsc);
  EXPECT_EQ(run.Play(), TopState::kMainMenu);
  const FrameRecord& f = run.frames().at(landsAt);
  EXPECT_TRUE(f.bailed);
  EXPECT_EQ(run.ScoreGainedIn(landsAt), 10 + 100) << "the ollie and the bonus, then the bail";
  EXPECT_EQ(f.state.lives, 2);
  for (int i = 0; i < landsAt; ++i) EXPECT_FALSE(run.frames().at(i).bailed) << i;
}

}  // namespace
}  // namespace zwerk
