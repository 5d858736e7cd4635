#pragma once
// A plan for level 1 that clears every screen with tricks and earns the
// Skating Monk: the keys and the frames that read them.
#include <vector>

#include "tests/replay/replay_support.h"

namespace zwerk::test::replay {

struct Press {
  int x;  // the skater's x in the frame that reads the key
  const char* key;
};

struct PlannedTrick {
  const char* name;
  int screen;
  std::vector<Press> presses;
  int points;  // paid when the trick completes
};

// Timed so that every bail window is cleared in the air and every trick
// completes on the screen it started on.
inline const std::vector<PlannedTrick> kTricks = {
    {"Indy Grab", 1, {{11, "Up"}, {31, "Up"}}, 75},
    {"Ollie over the trash can", 1, {{151, "Up"}}, 10},
    {"Kickflip on the ground", 1, {{195, "Up"}, {213, "Down"}}, 50},
    {"Ollie onto the rail", 2, {{51, "Up"}}, 10},
    {"Indy Grab on the rail", 2, {{101, "Up"}, {129, "Up"}}, 75},
    {"Ollie off the rail", 2, {{201, "Up"}}, 10},
    {"Impossible", 3, {{21, "Up"}, {23, "Left"}}, 75},
    {"Shuv-It on the ramp", 3, {{101, "Up"}, {121, "Right"}}, 60},
    {"Kickflip on the rail", 3, {{181, "Up"}, {183, "Down"}}, 50},
    {"Late Kickflip over the spikes", 4, {{85, "Up"}, {103, "Down"}}, 50},
    {"Ollie over the spikes", 5, {{87, "Up"}}, 10},
    {"Ollie onto the rail", 5, {{151, "Up"}}, 10},
};

// Presses every planned key in its frame, after the keys already scripted.
inline void PressLevelOneTricks(Scenario& s) {
  for (const PlannedTrick& trick : kTricks)
    for (const Press& press : trick.presses) s.PressInFrame(1, trick.screen, press.x, press.key);
}

// From the start into level 1 with Wex at speed 3, where the plan counts
// frames, not time, and every planned trick pressed: a run that earns the Monk.
inline void PlayLevelOneForTheMonk(Scenario& s) {
  PassIntro(s.keys);
  s.keys.After(500, "Enter");  // main menu: play
  s.keys.After(500, "Enter");  // select: Wex
  s.keys.After(300, "Left");
  s.keys.After(300, "Left");
  s.keys.After(300, "Enter");  // speed 3
  PressLevelOneTricks(s);
}

// That run played to its level end and past its screen, which keeps it in
// the save folder's runs/ as a new high score.
inline RunResult KeepLevelOneRunForTheMonk(Scenario& s) {
  PlayLevelOneForTheMonk(s);
  s.PressAfterRecord(
      [](const TraceRecord& r) { return r.at == "screenEnd" && r["screenNumber"] == 5; }, 1000,
      "Enter");
  return s.Run(s.keys.last() + 3000);
}

}  // namespace zwerk::test::replay
