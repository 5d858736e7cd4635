// The trick steps one frame at a time on a game record: heights, poses,
// completion, score, cooldown and the key windows of the follow-up tricks.
#include "run/tricks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/key_string.h"
#include "tests/run/trick_fixture.h"
#include "tests/support/test_support.h"

namespace zwerk {
namespace {

using test::PosesAt;

// The trick steps leave skaterX alone, so he stays in this column and the poses can be read there
// in every frame.
constexpr int kX = 50;

// The trick part of a frame, without the street and the obstacles.
class TrickFrames : public ::testing::Test {
 protected:
  TrickFrames() {
    test::InstallPoseSprites(rig.game.slots);
    s.character = 1;
    s.skaterX = kX;
    s.skaterY = kGroundY;
  }

  struct Seen {
    std::string poses;
    int y;  // the height the skater was drawn at
  };

  // Draws first, then reads the key and advances, so what a key does is seen one frame later: the
  // frame that reads the first Up still shows him standing on the ground. The height is noted
  // before AdvanceTricks changes it, and the screen is cleared so that no earlier pose is read
  // again. An empty key means that none was pressed.
  Seen Frame(const std::string& key = "") {
    rig.device.ClearScreen();
    DrawSkater(rig.game);
    Seen seen{PosesAt(rig.device.frame(), s.character, kX, s.skaterY), s.skaterY};
    s.lastKey = key;
    StartTricks(s);
    AdvanceTricks(s);
    return seen;
  }

  test::Rig rig;
  // A reference into the rig, so assigning a fresh GameState resets the same record that
  // DrawSkater reads.
  GameState& s = rig.game.state;
};

struct Segment {
  int from, to;  // frames counted from the one that read the trick's key
  const char* poses;
  int y;
};

struct TrickCase {
  const char* name;
  std::string secondKey;  // empty for the ollie itself
  int secondKeyAt;        // ollie frame that reads the second key
  std::vector<Segment> seen;
  int completesIn;
  int score;
  int firstNextOllie;  // frames after the completing one
};

void PrintTo(const TrickCase& c, std::ostream* os) { *os << c.name; }

// The last segment of a trick is the frame after the completing one, since the landing is drawn a
// frame late: the ollie pays in frame 19 and stands in frame 20. The follow-up tricks begin at
// counter 1 instead of 0, so they complete in frame 18. firstNextOllie is one more than the
// cooldown left at completion; the kickflip's is 4, which frames 19 to 22 count down, and frame 23
// can start an ollie.
const TrickCase kTricks[] = {
    {"Ollie",
     "",
     0,
     {{1, 4, "oll1", 115}, {5, 19, "oll2", 115}, {20, 20, "stand", 145}},
     19,
     10,
     1},
    {"Kickflip",
     keys::kDown,
     3,
     {{1, 6, "flip1", 125},
      {7, 10, "flip2", 125},
      {11, 14, "flip2", 135},
      {15, 18, "", 135},
      {19, 19, "stand", 145}},
     18,
     50,
     5},
    {"IndyGrab", keys::kUp, 7, {{1, 18, "indy", 125}, {19, 19, "stand", 145}}, 18, 75, 15},
    {"Impossible", keys::kLeft, 2, {{1, 18, "imposs", 115}, {19, 19, "stand", 145}}, 18, 75, 10},
    {"ShuvIt",
     keys::kRight,
     4,
     {{1, 7, "stand+shuv1", 135},
      {8, 9, "stand+shuv2", 135},
      {10, 10, "stand+shuv2", 135},
      {11, 12, "stand+shuv2", 140},
      {13, 18, "stand", 140},
      {19, 19, "stand", 145}},
     18,
     60,
     6},
};

class TrickTable : public TrickFrames, public ::testing::WithParamInterface<TrickCase> {
 protected:
  // Plays the trick from its first Up; returns what frames 0..last showed,
  // indexed from the trick's own frame 0 (the ollie's frames before it dropped).
  std::vector<Seen> Play(const TrickCase& t, int last, int extraUpAt = -1) {
    // The lead-in has negative frame numbers: with secondKeyAt = 3 the Up falls in frame -3 and
    // the second key in frame 0, at ollie counter 3. For the ollie the loop does not run, and
    // frame 0 itself gets the Up.
    for (int f = -t.secondKeyAt; f < 0; ++f) Frame(f == -t.secondKeyAt ? keys::kUp : "");
    std::vector<Seen> seen;
    for (int f = 0; f <= last; ++f) {
      std::string key;
      if (f == 0) key = t.secondKey.empty() ? keys::kUp : t.secondKey;
      if (f == extraUpAt) key = keys::kUp;
      seen.push_back(Frame(key));
      scores.push_back(s.score);
    }
    return seen;
  }
  // Grows with each Play, so a test that plays twice has to clear it to keep the index equal to
  // the frame.
  std::vector<int> scores;
};

TEST_P(TrickTable, DrawsItsPosesAtItsHeights) {
  const TrickCase& t = GetParam();
  const std::vector<Seen> seen = Play(t, t.seen.back().to);
  for (const Segment& seg : t.seen)
    for (int f = seg.from; f <= seg.to; ++f) {
      EXPECT_EQ(seen[static_cast<std::size_t>(f)].poses, seg.poses) << "frame " << f;
      EXPECT_EQ(seen[static_cast<std::size_t>(f)].y, seg.y) << "frame " << f;
    }
}

// Plays one frame past the completion to see that nothing is paid twice. The ollie that a
// follow-up trick grew out of pays nothing: a kickflip gives 50, not 60.
TEST_P(TrickTable, PaysOnlyItsOwnScoreInItsLastFrame) {
  const TrickCase& t = GetParam();
  Play(t, t.completesIn + 1);
  for (int f = 0; f < t.completesIn; ++f) EXPECT_EQ(scores[static_cast<std::size_t>(f)], 0) << f;
  EXPECT_EQ(scores[static_cast<std::size_t>(t.completesIn)], t.score);
  EXPECT_EQ(scores[static_cast<std::size_t>(t.completesIn + 1)], t.score);
  EXPECT_EQ(s.skaterY, kGroundY);
  EXPECT_EQ(s.ollieActive + s.kickflipActive + s.indyActive + s.impossibleActive + s.shuvActive, 0);
  // The counters matter as much as the flags, because a later Up would resume an ollie from a
  // counter left above 0.
  EXPECT_EQ(
      s.ollieCounter + s.kickflipCounter + s.indyCounter + s.impossibleCounter + s.shuvCounter, 0);
}

// Two runs, with the Up on either side of the limit. For the kickflip first is 18 + 5 = 23: an Up
// in frame 22 is ignored, one in frame 23 starts an ollie, whose counter is already 1 because that
// frame also advances it.
TEST_P(TrickTable, CooldownHoldsOffTheNextOllie) {
  const TrickCase& t = GetParam();
  const int first = t.completesIn + t.firstNextOllie;
  Play(t, first - 1, first - 1);
  EXPECT_EQ(s.ollieActive, 0) << "an Up one frame early starts nothing";
  EXPECT_EQ(s.ollieCounter, 0);
  scores.clear();
  // This also wipes what the fixture's constructor set, so character and position are set again;
  // the sprites are kept outside the state.
  s = GameState{};
  s.character = 1;
  s.skaterX = kX;
  s.skaterY = kGroundY;
  Play(t, first, first);
  EXPECT_EQ(s.ollieActive, 1);
  EXPECT_EQ(s.ollieCounter, 1);
}

INSTANTIATE_TEST_SUITE_P(Tricks, TrickTable, ::testing::ValuesIn(kTricks),
                         [](const auto& p) { return std::string(p.param.name); });

// The ollie frame that reads the key equals ollieCounter at that moment.
struct KeyWindow {
  const char* name;
  std::string key;
  // The flag the key should set, as a member pointer so that one test body serves all four tricks.
  std::int16_t GameState::*turnsInto;
  int from, to;
};

void PrintTo(const KeyWindow& c, std::ostream* os) { *os << c.name; }

const KeyWindow kWindows[] = {
    {"Kickflip", keys::kDown, &GameState::kickflipActive, 1, 9},
    {"IndyGrab", keys::kUp, &GameState::indyActive, 6, 14},
    {"Impossible", keys::kLeft, &GameState::impossibleActive, 1, 9},
    {"ShuvIt", keys::kRight, &GameState::shuvActive, 1, 19},
};

class FollowUpWindow : public TrickFrames, public ::testing::WithParamInterface<KeyWindow> {};

// Each round builds a new ollie and advances it n times, so its counter is n when the key is read.
// AdvanceTricks is not called after that key, so the checks see what StartTricks alone did. For
// the Indy Grab, n = 5 leaves the ollie at counter 5, while n = 6 ends it and resets its counter.
TEST_P(FollowUpWindow, TurnsTheOllieOnlyInsideItsWindow) {
  const KeyWindow& w = GetParam();
  for (int n = 1; n <= 19; ++n) {
    s = GameState{};
    s.lastKey = keys::kUp;
    StartTricks(s);
    AdvanceTricks(s);
    for (int f = 1; f < n; ++f) {
      // Without this the first Up would be read again in each frame and turn the ollie into an
      // Indy Grab at counter 6.
      s.lastKey.clear();
      StartTricks(s);
      AdvanceTricks(s);
    }
    s.lastKey = w.key;
    StartTricks(s);
    const bool inside = n >= w.from && n <= w.to;
    EXPECT_EQ(s.*w.turnsInto, inside ? 1 : 0) << "ollie frame " << n;
    EXPECT_EQ(s.ollieActive, inside ? 0 : 1) << "ollie frame " << n;
    EXPECT_EQ(s.ollieCounter, inside ? 0 : n) << "ollie frame " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Tricks, FollowUpWindow, ::testing::ValuesIn(kWindows),
                         [](const auto& p) { return std::string(p.param.name); });

// --- StartTricks on one key, from a given state ---

struct TrickFields {
  int ollie, ollieCounter, kickflip, kickflipCounter, indy, indyCounter, impossible,
      impossibleCounter, shuv, shuvCounter, cooldown;
  // Compares all fields, so a case also fails when StartTricks touches a trick that the key has
  // nothing to do with.
  bool operator==(const TrickFields&) const = default;
};

TrickFields FieldsOf(const GameState& s) {
  return {s.ollieActive, s.ollieCounter, s.kickflipActive,   s.kickflipCounter,
          s.indyActive,  s.indyCounter,  s.impossibleActive, s.impossibleCounter,
          s.shuvActive,  s.shuvCounter,  s.trickCooldown};
}

GameState WithFields(const TrickFields& f) {
  GameState s;
  s.ollieActive = static_cast<std::int16_t>(f.ollie);
  s.ollieCounter = static_cast<std::int16_t>(f.ollieCounter);
  s.kickflipActive = static_cast<std::int16_t>(f.kickflip);
  s.kickflipCounter = static_cast<std::int16_t>(f.kickflipCounter);
  s.indyActive = static_cast<std::int16_t>(f.indy);
  s.indyCounter = static_cast<std::int16_t>(f.indyCounter);
  s.impossibleActive = static_cast<std::int16_t>(f.impossible);
  s.impossibleCounter = static_cast<std::int16_t>(f.impossibleCounter);
  s.shuvActive = static_cast<std::int16_t>(f.shuv);
  s.shuvCounter = static_cast<std::int16_t>(f.shuvCounter);
  s.trickCooldown = static_cast<std::int16_t>(f.cooldown);
  return s;
}

std::ostream& operator<<(std::ostream& os, const TrickFields& f) {
  return os << "ollie " << f.ollie << "/" << f.ollieCounter << " kickflip " << f.kickflip << "/"
            << f.kickflipCounter << " indy " << f.indy << "/" << f.indyCounter << " impossible "
            << f.impossible << "/" << f.impossibleCounter << " shuv " << f.shuv << "/"
            << f.shuvCounter << " cooldown " << f.cooldown;
}

struct StartCase {
  const char* name;
  std::string key;
  TrickFields before;
  TrickFields after;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

constexpr TrickFields kIdle = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// clang-format off
// Each case: its name and key, then the trick fields before and after StartTricks:
//   ollie  kickflip  indy  impossible  shuv-it  cooldown
const StartCase kStarts[] = {
    {"UpStartsAnOllie", keys::kUp,
     kIdle,                                   {1, 0,  0, 0,  0, 0,  0, 0,  0, 0,  0}},
    {"UpDuringCooldownStartsNothing", keys::kUp,
     {0, 0,  0, 0,  0, 0,  0, 0,  0, 0,  3},  {0, 0,  0, 0,  0, 0,  0, 0,  0, 0,  3}},
    {"DownWithoutOllie", keys::kDown,
     kIdle,                                   kIdle},
    {"LeftWithoutOllie", keys::kLeft,
     kIdle,                                   kIdle},
    {"RightWithoutOllie", keys::kRight,
     kIdle,                                   kIdle},
    {"OtherKeys", "a",
     {1, 4,  0, 0,  0, 0,  0, 0,  0, 0,  0},  {1, 4,  0, 0,  0, 0,  0, 0,  0, 0,  0}},
    {"UpDuringKickflip", keys::kUp,
     {0, 0,  1, 5,  0, 0,  0, 0,  0, 0,  0},  {0, 0,  1, 5,  0, 0,  0, 0,  0, 0,  0}},
    {"UpDuringIndy", keys::kUp,
     {0, 0,  0, 0,  1, 5,  0, 0,  0, 0,  0},  {0, 0,  0, 0,  1, 5,  0, 0,  0, 0,  0}},
    {"UpDuringImpossible", keys::kUp,
     {0, 0,  0, 0,  0, 0,  1, 5,  0, 0,  0},  {0, 0,  0, 0,  0, 0,  1, 5,  0, 0,  0}},
    {"UpDuringShuvIt", keys::kUp,
     {0, 0,  0, 0,  0, 0,  0, 0,  1, 5,  0},  {0, 0,  0, 0,  0, 0,  0, 0,  1, 5,  0}},
    {"DownAtOllieCounter10", keys::kDown,
     {1, 10, 0, 0,  0, 0,  0, 0,  0, 0,  0},  {1, 10, 0, 0,  0, 0,  0, 0,  0, 0,  0}},
    {"RightLateInTheOllie", keys::kRight,
     {1, 19, 0, 0,  0, 0,  0, 0,  0, 0,  0},  {0, 0,  0, 0,  0, 0,  0, 0,  1, 1,  0}},
    // A cut-off ollie left its counter: the same Up resumes it and turns it at once.
    {"UpOnLeftoverCounter8IsAnIndyAtOnce", keys::kUp,
     {0, 8,  0, 0,  0, 0,  0, 0,  0, 0,  0},  {0, 0,  0, 0,  1, 1,  0, 0,  0, 0,  0}},
    // The indy test does not look at ollieActive, so even the cooldown does not stop it.
    {"IndyTestIgnoresOllieActive", keys::kUp,
     {0, 8,  0, 0,  0, 0,  0, 0,  0, 0,  4},  {0, 0,  0, 0,  1, 1,  0, 0,  0, 0,  4}},
    {"UpOnLeftoverCounter16ResumesTheOllie", keys::kUp,
     {0, 16, 0, 0,  0, 0,  0, 0,  0, 0,  0},  {1, 16, 0, 0,  0, 0,  0, 0,  0, 0,  0}},
};
// clang-format on

class StartTricksCase : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartTricksCase, ChangesOnlyWhatTheKeyStarts) {
  const StartCase& c = GetParam();
  GameState s = WithFields(c.before);
  // Neither 131 nor 7 is a height or score that a trick gives, so a write to either field would
  // show.
  s.skaterY = 131;
  s.score = 7;
  s.lastKey = c.key;
  StartTricks(s);
  EXPECT_EQ(FieldsOf(s), c.after);
  EXPECT_EQ(s.skaterY, 131);
  EXPECT_EQ(s.score, 7);
}

INSTANTIATE_TEST_SUITE_P(Tricks, StartTricksCase, ::testing::ValuesIn(kStarts),
                         [](const auto& p) { return std::string(p.param.name); });

// Starts at 15 because an Up on a counter from 6 to 14 would become an Indy Grab. A resumed ollie
// advances through counter 19: from 15 that takes five frames, from 19 just one.
TEST(ResumedOllie, CompletesAfterTheAdvancesItHadLeft) {
  for (int left = 15; left <= 19; ++left) {
    GameState s;
    s.ollieCounter = static_cast<std::int16_t>(left);
    s.lastKey = keys::kUp;
    int frames = 0;
    do {
      StartTricks(s);
      // The loop tests ollieActive only after this, since the flag is still 0 before the first
      // StartTricks. The limit of 30 ends the loop if the ollie never completes.
      AdvanceTricks(s);
      s.lastKey.clear();
      ++frames;
    } while (s.ollieActive == 1 && frames < 30);
    EXPECT_EQ(frames, 20 - left) << "from " << left;
    EXPECT_EQ(s.score, 10) << "from " << left;
  }
}

// Counter 10 is the one step here that sets no height; 11 sets 140. In a plain Shuv-It this is why
// frame 10 is still drawn at 135 and frame 11 at 140.
TEST(AdvanceTricks, ShuvItAtCounter10KeepsTheHeightTheRulesLeft) {
  GameState s;
  s.shuvActive = 1;
  s.shuvCounter = 10;
  s.skaterY = 126;  // a ride height set in the frame before
  AdvanceTricks(s);
  EXPECT_EQ(s.skaterY, 126);
  EXPECT_EQ(s.shuvCounter, 11);
  AdvanceTricks(s);
  EXPECT_EQ(s.skaterY, 140);
}

TEST(AdvanceTricks, KickflipHeightTurnsAfterCounter10) {
  // A ride height left by the rules shows which height each advance sets.
  struct Case {
    int counter, height;
  };
  // The values lie on both sides of the change: 10 still gives 125 and 11 gives 135, while 19 is
  // the last advance and lands him.
  for (const Case c : {Case{9, 125}, Case{10, 125}, Case{11, 135}, Case{19, 145}}) {
    GameState s;
    s.kickflipActive = 1;
    s.kickflipCounter = static_cast<std::int16_t>(c.counter);
    s.skaterY = 116;
    AdvanceTricks(s);
    EXPECT_EQ(s.skaterY, c.height) << c.counter;
  }
}

TEST(AdvanceTricks, CooldownCountsDownToZeroAndStops) {
  GameState s;
  s.trickCooldown = 2;
  AdvanceTricks(s);
  EXPECT_EQ(s.trickCooldown, 1);
  AdvanceTricks(s);
  // A third call, to see that the count stays at 0 instead of going negative.
  AdvanceTricks(s);
  EXPECT_EQ(s.trickCooldown, 0);
}

// A ride height set by the obstacle rules has to survive the trick steps while he is riding.
TEST(AdvanceTricks, LeavesTheHeightAloneWithNoTrick) {
  GameState s;
  s.skaterY = 116;
  AdvanceTricks(s);
  EXPECT_EQ(s.skaterY, 116);
}

// PoseOfColour tries the standing pose first, so a sprite shared by all poses reads as "stand".
// The Down is entry 4 of seen, at ollie counter 4, and so frame 0 of the kickflip; its blank
// frames 15 to 18 are therefore entries 19 to 22, and the last of these pays the 50 points.
TEST_F(TrickFrames, TheSkatingMonkDrawsHisOneSpriteInEveryPose) {
  s.character = 6;
  std::vector<std::string> seen;
  seen.push_back(Frame(keys::kUp).poses);
  for (int f = 1; f <= 3; ++f) seen.push_back(Frame().poses);
  seen.push_back(Frame(keys::kDown).poses);
  for (int f = 0; f < 20; ++f) seen.push_back(Frame().poses);
  for (std::size_t f = 0; f < seen.size(); ++f) {
    // Frames 15..18 of the kickflip draw no sprite for him either.
    const bool blank = f >= 4 + 15 && f <= 4 + 18;
    EXPECT_EQ(seen[f], blank ? "" : "stand") << "frame " << f;
  }
  EXPECT_EQ(s.score, 50);
}

TEST_F(TrickFrames, NoCharacterDrawsNothing) {
  s.character = 0;
  Frame();
  // Counts over the whole visible frame, so a sprite drawn in some other place would be noticed
  // too.
  EXPECT_EQ(test::InkedPixels(rig.device.frame()), 0);
}

}  // namespace
}  // namespace zwerk
