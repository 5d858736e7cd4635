// PlayRun end to end on the headless host: screens, bails, Esc, game overs,
// the play-again menu, the pause and the pace of a frame at each speed.
#include "run/play_run.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/cp437.h"
#include "device/key_string.h"
#include "device/retrace.h"
#include "tests/run/run_driver.h"

namespace zwerk {
namespace {

using test::FrameAtX;
using test::FrameRecord;
using test::Ms;
using test::RunDriver;
using test::RunRig;

// The fixture derives a sprite's colour from its slot, so one pixel tells which pose was drawn.
// The 1 is the character RunRig sets.
std::uint8_t PoseColour(Pose pose) { return test::FixtureSpriteColour(PoseSlot(1, pose)); }

// Frame i draws the skater at x = 1 + 2i and then moves him on, so its record holds 3 + 2i: frame
// 0 leaves 3, frame 133 leaves 269. Frame 134 draws him at 269 and ends the screen. The Esc waits
// until frame 137 so that the start of screen 4 is recorded too.
TEST(PlayRun, ACleanScreenTakes135FramesTheLastAtX269) {
  RunRig rig(1, 3);
  RunDriver run(rig);
  std::uint8_t skaterAt269 = 0;
  // The pixel has to be read here, while the last frame is still on the display; by the time Play
  // returns, screen 4 has been drawn.
  run.onFrameEnd = [&](const FrameRecord& f) {
    if (f.how == FrameEnd::kScreenEnd) skaterAt269 = rig.device.frame().At(269, 145);
  };
  run.KeyInFrame(137, keys::kEsc);
  EXPECT_EQ(run.Play(), TopState::kMainMenu);

  const auto& frames = run.frames();
  ASSERT_EQ(frames.size(), 138u);
  for (int i = 0; i < 134; ++i) {
    EXPECT_EQ(frames[static_cast<std::size_t>(i)].how, FrameEnd::kFrame) << i;
    EXPECT_EQ(frames[static_cast<std::size_t>(i)].state.skaterX, 3 + 2 * i) << i;
    EXPECT_FALSE(frames[static_cast<std::size_t>(i)].bailed) << i;
  }
  EXPECT_EQ(frames[134].how, FrameEnd::kScreenEnd);
  EXPECT_EQ(frames[134].state.skaterX, 271);
  EXPECT_EQ(skaterAt269, PoseColour(Pose::kStanding));
  EXPECT_EQ(frames[137].how, FrameEnd::kEsc);

  ASSERT_EQ(run.screenStarts().size(), 2u);
  // Entry 0 is the start of the run itself, entry 1 the change to screen 4, announced after frames
  // 0 to 134.
  EXPECT_EQ(run.screenStartFrames()[1], 135);
  for (const GameState& start : run.screenStarts()) {
    EXPECT_EQ(start.skaterX, 1);
    EXPECT_EQ(start.skaterY, 145);
  }
  EXPECT_EQ(run.screenStarts()[0].screenNumber, 3);
  EXPECT_EQ(run.screenStarts()[1].screenNumber, 4);
}

// FrameAtX(169) is 84, so frame 84 bails and the Esc in frame 87 leaves 88 records. Moving on from
// x = 169 would record 171; the bail records 3 instead and takes one of the three lives, and the
// next frame goes on to 5.
TEST(PlayRun, ABailRestartsTheSameScreenAtX3) {
  RunRig rig(1, 1);
  RunDriver run(rig);
  bool blueAfterBail = false;
  run.onFrameEnd = [&](const FrameRecord& f) {
    if (f.bailed) blueAfterBail = rig.device.frame().At(200, 176) == 9;
  };
  const int bailFrame = FrameAtX(169);  // the trash can, on the ground
  run.AnswerBailInFrame(bailFrame);
  run.KeyInFrame(bailFrame + 3, keys::kEsc);
  EXPECT_EQ(run.Play(), TopState::kMainMenu);

  const auto& frames = run.frames();
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(bailFrame + 4));
  for (int i = 0; i < bailFrame; ++i) EXPECT_FALSE(frames[static_cast<std::size_t>(i)].bailed) << i;
  const FrameRecord& bail = frames[static_cast<std::size_t>(bailFrame)];
  EXPECT_TRUE(bail.bailed);
  EXPECT_EQ(bail.how, FrameEnd::kFrame);
  EXPECT_EQ(bail.state.skaterX, 3);
  EXPECT_EQ(bail.state.lives, 2);
  EXPECT_EQ(bail.state.screenNumber, 1);
  EXPECT_TRUE(blueAfterBail) << "the trash can was drawn before the bail covered it";
  EXPECT_EQ(frames[static_cast<std::size_t>(bailFrame + 1)].state.skaterX, 5);
  EXPECT_EQ(run.screenStarts().size(), 1u) << "a bail is no screen start";
}

// The Up in frame 5 brings the ollie counter to 3 by frame 8, where the Down turns it into a
// kickflip at counter 1. Frames 8 and 9 advance that to 3, and frame 10 leaves before the next
// advance. The game state outlives the run, so the second run goes on from 3.
TEST(PlayRun, EscLeavesAtOnceAndTheNextRunCarriesTheKickflipOn) {
  RunRig rig(5, 5);
  const std::string highScores = rig.dir.Read("hs._dt");
  {
    // The inner scope destroys this driver, which unregisters it as observer, before the second
    // one takes over the rig.
    RunDriver run(rig);
    run.KeyInFrame(5, keys::kUp);
    run.KeyInFrame(8, keys::kDown);
    run.KeyInFrame(10, keys::kEsc);
    EXPECT_EQ(run.Play(), TopState::kMainMenu);
    ASSERT_EQ(run.frames().size(), 11u);
    const FrameRecord& esc = run.frames().back();
    EXPECT_EQ(esc.how, FrameEnd::kEsc);
    EXPECT_EQ(esc.state.skaterX, 21) << "the frame is left before skaterX moves on";
    EXPECT_EQ(esc.state.kickflipCounter, 3) << "no AdvanceTricks in the frame of Esc";
  }
  EXPECT_EQ(rig.dir.Read("hs._dt"), highScores) << "nothing is recorded";

  RunDriver again(rig);
  again.KeyInFrame(20, keys::kEsc);
  EXPECT_EQ(again.Play(), TopState::kMainMenu);
  const GameState& start = again.screenStarts().at(0);
  EXPECT_EQ(start.kickflipActive, 1);
  EXPECT_EQ(start.kickflipCounter, 3);
  EXPECT_EQ(start.skaterY, 145);
  EXPECT_EQ(again.frames().at(0).state.skaterY, 125) << "the first advance sets its height again";
  // Frame i advances the kickflip from counter 3 + i, and the advance at 19 is the one that pays,
  // hence frame 16.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(again.ScoreGainedIn(i), i == 16 ? 50 : 0) << i;
}

// The Up in frame 130 leaves the counter at 5 after frame 134. That is one short of the Indy
// Grab's window, so the second Up resumes the ollie. With the first Up a frame earlier the counter
// would be 6 and the second Up would start a grab instead.
TEST(PlayRun, AScreenStartCutsTheOllieButKeepsItsCounter) {
  RunRig rig(1, 3);
  RunDriver run(rig);
  run.KeyInFrame(130, keys::kUp);
  const int next = 135;  // the first frame of screen 4
  run.KeyInFrame(next + 3, keys::kUp);
  run.KeyInFrame(next + 20, keys::kEsc);
  EXPECT_EQ(run.Play(), TopState::kMainMenu);

  const GameState& start = run.screenStarts().at(1);
  EXPECT_EQ(start.ollieActive, 0);
  EXPECT_EQ(start.ollieCounter, 5);
  EXPECT_EQ(start.skaterY, 145);
  EXPECT_EQ(run.frames().at(next + 2).state.skaterY, 145);
  // The resumed ollie has 15 advances left, the first in the frame of the key.
  for (int i = next; i < next + 20; ++i)
    EXPECT_EQ(run.ScoreGainedIn(i), i == next + 3 + 14 ? 10 : 0) << i;
}

// The ollie of frame 110 stands at counter 6 when frame 116 reads the second Up, the earliest
// point for an Indy Grab. The grab completes 18 frames later, in frame 134. An Up during a
// cooldown starts nothing, so the ollie in frame 135 depends on the screen start having cleared
// it.
TEST(PlayRun, AScreenStartClearsTheCooldown) {
  RunRig rig(1, 3);
  RunDriver run(rig);
  // An Indy Grab completing in the screen's last frame leaves a cooldown of 14.
  run.KeyInFrame(110, keys::kUp);
  run.KeyInFrame(116, keys::kUp);
  const int next = 135;  // the first frame of screen 4
  run.KeyInFrame(next, keys::kUp);
  run.KeyInFrame(next + 2, keys::kEsc);
  EXPECT_EQ(run.Play(), TopState::kMainMenu);

  EXPECT_EQ(run.frames().at(134).state.trickCooldown, 14);
  EXPECT_EQ(run.screenStarts().at(1).trickCooldown, 0);
  EXPECT_EQ(run.frames().at(next).state.ollieActive, 1) << "the next ollie starts at once";
}

// --- Game over ---

struct GameOverCase {
  const char* name;
  int level, screen, bailX;
  std::vector<std::string> levelEndKeys;  // the key wait, then the continuation menu
  TopState leavesTo;                      // kPlayRun: the run goes on
  int nextLevel;
};

void PrintTo(const GameOverCase& c, std::ostream* os) { *os << c.name; }

// Enter alone keeps the level and Down before it picks the next one: level 2 goes on to 3, level 3
// stays at 3.
const GameOverCase kGameOvers[] = {
    {"Level1Retry", 1, 4, 91, {"x", keys::kEnter}, TopState::kPlayRun, 1},
    {"Level2NextLevel", 2, 2, 91, {"x", keys::kDown, keys::kEnter}, TopState::kPlayRun, 3},
    {"Level3Retry", 3, 3, 71, {"x", keys::kEnter}, TopState::kPlayRun, 3},
    {"Level4EscToMainMenu", 4, 4, 101, {"x", keys::kEsc}, TopState::kMainMenu, 0},
};

class GameOver : public ::testing::TestWithParam<GameOverCase> {};

// With one life left the bail brings lives to 0, yet that frame ends as an ordinary one. The game
// over falls in the frame after it, once the trick steps have run, so an Up there still starts an
// ollie and lifts him to 115. A restarted screen begins at bailFrame + 2, and the Esc comes in its
// third frame.
TEST_P(GameOver, OnLevels1To4ShowsTheLevelEndAndItsMenu) {
  const GameOverCase& c = GetParam();
  RunRig rig(c.level, c.screen);
  rig.game.state.lives = 1;
  rig.game.state.score = 321;
  RunDriver run(rig);
  const int bailFrame = FrameAtX(c.bailX);
  run.AnswerBailInFrame(bailFrame);
  run.onFrameEnd = [&](const FrameRecord& f) {
    if (f.how != FrameEnd::kGameOver) return;
    double at = 0.5;
    for (const std::string& key : c.levelEndKeys) run.PressAfter(at += 0.1, key);
  };
  run.KeyInFrame(bailFrame + 1, keys::kUp);
  run.KeyInFrame(bailFrame + 4, keys::kEsc);
  const TopState left = run.Play();

  const auto& frames = run.frames();
  ASSERT_GE(frames.size(), static_cast<std::size_t>(bailFrame + 2));
  const FrameRecord& over = frames[static_cast<std::size_t>(bailFrame + 1)];
  EXPECT_EQ(over.how, FrameEnd::kGameOver);
  EXPECT_EQ(over.state.lives, 0);
  EXPECT_EQ(over.state.skaterX, 3) << "drawn at x = 3, noticed before the obstacles";
  EXPECT_EQ(over.state.ollieCounter, 1) << "the trick steps run before the lives test";
  EXPECT_EQ(over.state.skaterY, 115);
  if (c.leavesTo == TopState::kMainMenu) {
    EXPECT_EQ(left, TopState::kMainMenu);
    // In this case the Esc scripted for bailFrame + 4 is not sent, as the run ends before that
    // frame.
    EXPECT_EQ(frames.size(), static_cast<std::size_t>(bailFrame + 2));
    EXPECT_EQ(rig.game.state.quitToMenu, 0);
    return;
  }
  EXPECT_EQ(left, TopState::kMainMenu) << "left by the Esc after the restart";
  ASSERT_EQ(run.screenStarts().size(), 2u);
  const GameState& restart = run.screenStarts()[1];
  EXPECT_EQ(restart.level, c.nextLevel);
  EXPECT_EQ(restart.screenNumber, 1);
  EXPECT_EQ(restart.score, 0);
  EXPECT_EQ(restart.lives, 3);
  EXPECT_EQ(rig.game.state.gameSpeed, 3) << "no second speed panel";
}

INSTANTIATE_TEST_SUITE_P(PlayRun, GameOver, ::testing::ValuesIn(kGameOvers),
                         [](const auto& p) { return std::string(p.param.name); });

// FrameAtX(191) is 95, so the game over is frame 96 and the replay starts at 97. Its Down comes
// nine frames after the Up, at the last counter that still gives a kickflip, which keeps him in
// the air longest. The score is kept through the restart, and the kickflip's 50 points turn 1234
// into 1284.
TEST(PlayRun, AGameOverOnLevel5ReplaysTheScreenThenOffersToPlayAgain) {
  RunRig rig(5, 2);
  rig.game.state.lives = 1;
  rig.game.state.score = 1234;
  RunDriver run(rig);
  const int bailFrame = FrameAtX(191);  // the spike, on the ground
  run.AnswerBailInFrame(bailFrame);
  const int restart = bailFrame + 2;
  // Over the spike this time: a kickflip keeps him off the ground from x = 189 to 241.
  run.KeyInFrame(restart + FrameAtX(189), keys::kUp);
  run.KeyInFrame(restart + FrameAtX(189) + 9, keys::kDown);
  // The x answers the level end's key wait at the game over, so the end of the replayed screen
  // needs just the menu's Enter.
  run.onFrameEnd = [&](const FrameRecord& f) {
    if (f.how == FrameEnd::kGameOver) run.PressAfter(0.5, "x");
    if (f.how == FrameEnd::kScreenEnd) run.PressAfter(0.5, keys::kEnter);
  };
  EXPECT_EQ(run.Play(), TopState::kCharacterSelect);

  ASSERT_EQ(run.screenStarts().size(), 2u);
  const GameState& again = run.screenStarts()[1];
  EXPECT_EQ(again.level, 5);
  EXPECT_EQ(again.screenNumber, 2);
  EXPECT_EQ(again.score, 1234);
  EXPECT_EQ(again.lives, 3);
  EXPECT_EQ(again.gameComplete, 1) << "left for the end of the screen";
  EXPECT_EQ(run.frames().back().how, FrameEnd::kScreenEnd);
  EXPECT_EQ(rig.game.state.gameComplete, 0);
  EXPECT_EQ(rig.game.state.score, 1284);
}

// --- The play-again menu ---

struct MenuSnapshot {
  char row8 = 0, row10 = 0;
  std::uint8_t picture = 0;
};

// Down moves the mark to the lower row and Up brings it back. Esc and a further Up then change
// nothing, and neither does the second of the last two Downs, so the mark does not wrap round at
// either end. Enter on the lower entry leads to the main menu.
TEST(PlayAgainMenu, DownAndUpMoveTheMarkAndOnlyEnterLeaves) {
  RunRig rig(5, 5);
  RunDriver run(rig);
  std::vector<MenuSnapshot> seen;
  const auto snapshot = [&](const Frame& frame, host::Nanos) {
    seen.push_back({test::CellChar(frame, 8, 17), test::CellChar(frame, 10, 17), frame.At(0, 0)});
  };
  run.onFrameEnd = [&](const FrameRecord& f) {
    if (f.how != FrameEnd::kScreenEnd) return;
    // The times count from the screen end. Each look after a move comes 50 ms after the latest
    // key, when the menu has been redrawn.
    const host::Nanos now = rig.device.Now();
    run.PressAfter(0.5, "x");  // the level end's key wait
    const std::pair<int, std::string> keysAt[] = {
        {100, keys::kDown}, {200, keys::kUp},   {300, keys::kEsc},  {350, keys::kUp},
        {450, keys::kDown}, {500, keys::kDown}, {600, keys::kEnter}};
    for (const auto& [ms, key] : keysAt) rig.host.Press(now + Ms(ms), key);
    for (int ms : {50, 150, 250, 400, 550}) rig.host.At(now + Ms(ms), snapshot);
  };
  EXPECT_EQ(run.Play(), TopState::kMainMenu);

  // The menu is drawn again after every move, so the unmarked row shows the picture.
  const char mark = '\x10', picture = '\xff';
  const std::vector<std::pair<char, char>> marks = {
      {mark, picture}, {picture, mark}, {mark, picture}, {mark, picture}, {picture, mark}};
  ASSERT_EQ(seen.size(), marks.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].row8, marks[i].first) << i;
    EXPECT_EQ(seen[i].row10, marks[i].second) << i;
    EXPECT_EQ(seen[i].picture, test::FixturePictureColour("pa._dt")) << i;
  }
}

TEST(PlayAgainMenu, EnterOnTheUpperEntryStartsANewGame) {
  RunRig rig(5, 5);
  RunDriver run(rig);
  run.onFrameEnd = [&](const FrameRecord& f) {
    if (f.how != FrameEnd::kScreenEnd) return;
    run.PressAfter(0.5, "x");
    run.PressAfter(0.6, keys::kEnter);
  };
  EXPECT_EQ(run.Play(), TopState::kCharacterSelect);
  EXPECT_EQ(run.frames().size(), 135u);
  EXPECT_EQ(rig.game.state.menuRow, 8);
}

// --- Pause and pace ---

TEST(PlayRun, SpacePausesInTheMiddleOfTheFrame) {
  RunRig rig(5, 5);
  RunDriver run(rig);
  const int pauseFrame = 20;
  run.KeyInFrame(pauseFrame, keys::kSpace);
  std::string box;
  std::uint8_t street = 0, skater = 0;
  run.onFrameEnd = [&](const FrameRecord& f) {
    if (f.index != pauseFrame - 1) return;
    // Frame 19's end is the moment frame 20 begins and reads the Space. The look at 80 ms lies
    // between the Esc at 60 and the Space at 100, so it shows that Esc left the pause standing.
    const host::Nanos now = rig.device.Now();
    rig.host.Press(now + Ms(60), keys::kEsc);  // does nothing in the pause
    rig.host.Press(now + Ms(100), keys::kSpace);
    rig.host.At(now + Ms(80), [&](const Frame& frame, host::Nanos) {
      box = test::CellText(frame, 13, 17, 8);
      street = frame.At(300, 10);
      // Frame 20 draws him at x = 41; finding him there during the pause shows that the drawing
      // comes before it.
      skater = frame.At(1 + 2 * pauseFrame, 145);
    });
  };
  run.KeyInFrame(pauseFrame + 5, keys::kEsc);
  EXPECT_EQ(run.Play(), TopState::kMainMenu);
  EXPECT_EQ(box, Utf8ToCp437("║PAUSED║"));
  EXPECT_EQ(street, test::FixturePictureColour("bg._dt"));
  EXPECT_EQ(skater, PoseColour(Pose::kStanding));
  ASSERT_EQ(run.frames().size(), static_cast<std::size_t>(pauseFrame + 6));
  EXPECT_EQ(run.frames()[pauseFrame].how, FrameEnd::kFrame);
  EXPECT_EQ(run.frames()[pauseFrame].state.skaterX, 3 + 2 * pauseFrame);
}

struct Pace {
  int gameSpeed, refreshesPerFrame;
  host::Nanos pollCost;  // how fast the machine is: no time at all up to most of a refresh
};

void PrintTo(const Pace& p, std::ostream* os) {
  *os << "speed " << p.gameSpeed << ", poll " << p.pollCost << " ns";
}

class FramePace : public ::testing::TestWithParam<Pace> {};

// Whatever time a poll takes, a frame has to end exactly at a refresh start, and a whole number of
// refreshes after the frame before: four at speed 1, three at speed 2, one at speed 3.
TEST_P(FramePace, EveryFrameLastsItsSpeedsNumberOfRefreshesOnAnyMachine) {
  const Pace p = GetParam();
  RunRig rig(5, 5, p.gameSpeed);
  rig.host.SetPollCost(p.pollCost);
  RunDriver run(rig);
  run.KeyInFrame(40, keys::kEsc);
  EXPECT_EQ(run.Play(), TopState::kMainMenu);
  const auto& frames = run.frames();
  ASSERT_EQ(frames.size(), 41u);
  // Frame 0 has no earlier frame to measure from, and frame 40 is cut short by the Esc.
  for (std::size_t i = 1; i < 40; ++i) {
    const host::Nanos at = frames[i].at;
    const std::int64_t refresh = retrace::RefreshIndex(at);
    EXPECT_EQ(at, retrace::RefreshStart(refresh)) << "frame " << i << " ends at a refresh start";
    EXPECT_EQ(refresh - retrace::RefreshIndex(frames[i - 1].at), p.refreshesPerFrame) << i;
  }
}

// Six poll costs times three speeds make 18 cases. The 0 in the inner list is replaced by the
// outer loop's cost.
std::vector<Pace> AllPaces() {
  std::vector<Pace> paces;
  for (host::Nanos cost : {host::Nanos{0}, host::Nanos{5'000}, retrace::kRetraceInterval,
                           HeadlessHost::kPollCost, Ms(5), Ms(13)})
    for (Pace p : {Pace{1, 4, 0}, Pace{2, 3, 0}, Pace{3, 1, 0}})
      paces.push_back({p.gameSpeed, p.refreshesPerFrame, cost});
  return paces;
}

// GoogleTest needs unique names, so the cost is part of them; listing the same cost twice would
// repeat a name.
INSTANTIATE_TEST_SUITE_P(PlayRun, FramePace, ::testing::ValuesIn(AllPaces()), [](const auto& p) {
  return "Speed" + std::to_string(p.param.gameSpeed) + "Poll" + std::to_string(p.param.pollCost) +
         "ns";
});

}  // namespace
}  // namespace zwerk
