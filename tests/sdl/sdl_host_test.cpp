// The SDL host on SDL's window-less video driver (or on the one named in
// SDL_VIDEODRIVER, e.g. x11 under Xvfb): keys in the order they came, the
// closed window, and waits that never end early.
#include "host/sdl/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "device/frame.h"
#include "device/key_string.h"
#include "host/game_time.h"

namespace zwerk {
namespace {

constexpr host::Nanos kMs = 1'000'000;

void PushKeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = keycode;
  event.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushEventOfType(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class SdlHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SDL_setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0); }

  std::vector<std::string> TakeKeyStrings() {
    std::vector<host::KeyEvent> events;
    host.TakeKeys(events);
    std::vector<std::string> out;
    for (const host::KeyEvent& e : events) out.push_back(e.keyString);
    return out;
  }

  SdlHost host;
};

TEST_F(SdlHostTest, KeysArriveInTheOrderTheyWentDown) {
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT);
  PushText("A");
  PushKeyEvent(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT);
  PushKeyEvent(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8);
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
  PushKeyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN);
  const std::vector<std::string> want = {"", "A", keys::kUp, keys::kEnter};
  EXPECT_EQ(TakeKeyStrings(), want);
  EXPECT_TRUE(TakeKeyStrings().empty()) << "keys are handed over once";
}

// The system decides whether the keypad types digits (Num Lock, Shift): a
// keypad key with text is that text, one without is a cursor key.
TEST_F(SdlHostTest, AKeypadKeyIsItsTextWhenTheSystemSendsOne) {
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM);
  PushText("8");
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8);
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
  PushText("a");  // the letter's text leaves the keypad key before it alone
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM);
  PushText(",");  // whatever the layout types there
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD);
  const std::vector<std::string> want = {"8", keys::kUp, "a", ",", keys::Extended(83)};
  EXPECT_EQ(TakeKeyStrings(), want);
}

// Closing the window hands the game one key, which ends any wait it is in,
// and ends the program at the poll after the one that took it.
TEST(SdlHostCloseTest, ClosingTheWindowEndsTheWaitThenTheProgramAtTheNextPoll) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
  SdlHost host;
  Frame frame;
  host.Present(frame);
  PushEventOfType(SDL_QUIT);
  const host::Nanos far = host.Now() + 5'000 * kMs;
  host.WaitForInput(far);
  EXPECT_LT(host.Now(), far) << "the close ends a wait for a key";
  host.SleepUntil(host.Now() + kMs);  // sleeps and shows go on meanwhile
  host.Present(frame);

  host.KeyboardPolled();  // the poll that takes the close's key
  std::vector<host::KeyEvent> keys;
  host.TakeKeys(keys);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_FALSE(keys[0].keyString.empty()) << "a key a wait for any key takes";
  try {
    host.KeyboardPolled();
    ADD_FAILURE() << "the game polled on after the window closed";
  } catch (const host::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
}

TEST_F(SdlHostTest, WaitForInputEndsAtAKeyButNotAtOtherEvents) {
  PushEventOfType(SDL_MOUSEMOTION);
  const host::Nanos deadline = host.Now() + 20 * kMs;
  host.WaitForInput(deadline);
  EXPECT_GE(host.Now(), deadline) << "a mouse move is not a key";

  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, SDLK_LCTRL);
  const host::Nanos far = host.Now() + 5'000 * kMs;
  host.WaitForInput(far);
  EXPECT_LT(host.Now(), far) << "a modifier alone ends the wait";
  EXPECT_EQ(TakeKeyStrings(), std::vector<std::string>{""});
}

TEST_F(SdlHostTest, SleepsEndOnTheGamesClockAtTheirDeadlineAndNeverEarlyOnTheWall) {
  for (host::Nanos wait : {0 * kMs, kMs / 2, kMs, 3 * kMs, 14 * kMs}) {
    const host::Nanos deadline = host.Now() + wait;
    host.SleepUntil(deadline);
    EXPECT_EQ(host.Now(), deadline) << "sleep of " << wait << " ns: however late the wake";
    EXPECT_GE(host.WallNow(), deadline) << "sleep of " << wait << " ns";
  }
  // A poll costs the game the same here as on the headless host.
  const host::Nanos before = host.Now();
  host.KeyboardPolled();
  EXPECT_EQ(host.Now(), host::game_time::AfterPoll(before, host::game_time::kPollCost));
}

TEST_F(SdlHostTest, TheClockStartsAtZeroAndNeverGoesBack) {
  host::Nanos last = host.Now();
  EXPECT_GE(last, 0);
  EXPECT_LT(last, 60'000 * kMs) << "time counts from the host's start";
  for (int i = 0; i < 1000; ++i) {
    const host::Nanos now = host.Now();
    ASSERT_GE(now, last);
    last = now;
  }
}

}  // namespace
}  // namespace zwerk

namespace zwerk {
namespace {

void PushWindowEvent(Uint8 which) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = which;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

std::vector<std::string> KeyStringsOf(SdlHost& host) {
  std::vector<host::KeyEvent> events;
  host.TakeKeys(events);
  std::vector<std::string> out;
  for (const host::KeyEvent& e : events) out.push_back(e.keyString);
  return out;
}

// Looking away in a ride presses Space once; looking back and away again
// presses it again; a ride frame while looking presses nothing.
TEST(SdlHostAwayTest, LookingAwayInARidePressesSpaceOnceEachTime) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
  SdlHost host;
  const auto rideFrame = [&host] {
    host.RunFrameDrawn();
    host.KeyboardPolled();
    return KeyStringsOf(host);
  };
  const std::vector<std::string> none, space = {keys::kSpace};
  EXPECT_EQ(rideFrame(), none) << "a focused window";
  struct Step {
    const char* what;
    std::vector<Uint8> events;
    std::vector<std::string> want;
  };
  const Step steps[] = {
      {"the focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, space},
      {"still away", {}, none},
      {"the focus back", {SDL_WINDOWEVENT_FOCUS_GAINED}, none},
      {"minimised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST}, space},
      {"focused but minimised", {SDL_WINDOWEVENT_FOCUS_GAINED}, none},
      {"restored", {SDL_WINDOWEVENT_RESTORED}, none},
      {"hidden", {SDL_WINDOWEVENT_HIDDEN}, space},
      {"shown", {SDL_WINDOWEVENT_SHOWN}, none},
  };
  for (const Step& step : steps) {
    for (const Uint8 e : step.events) PushWindowEvent(e);
    KeyStringsOf(host);  // the events are handled at a poll, as in the game
    EXPECT_EQ(rideFrame(), step.want) << step.what;
  }
}

TEST(SdlHostAwayTest, OutsideARideOrWithTheSettingOffLookingAwayPressesNothing) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
  WindowSettings settings;
  settings.pauseWhenAway = false;
  SdlHost off(settings);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(KeyStringsOf(off).empty());
  off.RunFrameDrawn();
  EXPECT_TRUE(KeyStringsOf(off).empty()) << "the setting is off";

  SdlHost on;
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  for (int i = 0; i < 3; ++i) {
    on.KeyboardPolled();
    EXPECT_TRUE(KeyStringsOf(on).empty()) << "menus poll on, no ride frame drawn";
  }
}

// The player's other keys: W as Up (its typed letter dropped), the keypad's
// 5 as Enter, a controller's left shoulder as Space and its A as Esc instead
// of Enter; a name SDL does not know is skipped.
TEST(SdlHostRemapTest, OtherKeysAndButtonsGiveTheGamesKeys) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
  WindowSettings settings;
  settings.keys = {{"Up", keys::kUp, "W"},
                   {"Enter", keys::kEnter, "Keypad 5"},
                   {"Space", keys::kSpace, "No Such Key"}};
  settings.buttons = {{"Space", keys::kSpace, "leftshoulder"}, {"Esc", keys::kEsc, "a"}};
  SdlHost host(settings);
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, SDLK_w);
  PushText("w");
  PushKeyEvent(SDL_KEYUP, SDL_SCANCODE_W, SDLK_w);
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_E, SDLK_e);
  PushText("e");
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NUM);
  PushText("5");
  PushKeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UP);
  for (const Uint8 button :
       {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B}) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = button;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event.type = SDL_CONTROLLERBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  const std::vector<std::string> want = {keys::kUp,    "e",        keys::kEnter, keys::kUp,
                                         keys::kSpace, keys::kEsc, keys::kEsc};
  EXPECT_EQ(KeyStringsOf(host), want);
}

// A key name SDL does not know is a settings warning like the file's own: told
// before the window opens, where a box can show them all at once.
TEST(SdlHostRemapTest, TheKeysWarningsAreToldBeforeTheWindowOpens) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
  WindowSettings settings;
  settings.keys = {{"Up", keys::kUp, "Wx"}};
  std::ostringstream err;
  std::streambuf* const before = std::cerr.rdbuf(err.rdbuf());
  std::string toldBeforeTheWindow;
  int windowsThen = -1, calls = 0;
  settings.warningsTold = [&] {
    ++calls;
    toldBeforeTheWindow = err.str();
    windowsThen = 0;
    for (Uint32 id = 1; id < 1000; ++id) windowsThen += SDL_GetWindowFromID(id) != nullptr;
  };
  {
    SdlHost host(settings);
    std::cerr.rdbuf(before);
  }
  EXPECT_EQ(calls, 1);
  EXPECT_NE(toldBeforeTheWindow.find("[keys] Up: SDL knows no key \"Wx\""), std::string::npos)
      << toldBeforeTheWindow;
  EXPECT_EQ(windowsThen, 0);
}

}  // namespace
}  // namespace zwerk
