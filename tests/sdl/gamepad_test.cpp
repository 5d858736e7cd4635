// A game controller through SDL's virtual joystick: the keys it gives, its
// repeats, and unplugging it while a direction is held.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "device/key_string.h"
#include "host/sdl/sdl_host.h"

namespace zwerk {
namespace {

// Nanoseconds in a millisecond, as the host counts time in nanoseconds.
constexpr host::Nanos kMs = 1'000'000;

// The environment is set once for the suite, before the first fixture object and its SdlHost
// member exist. Each test then attaches its own virtual pad, sets buttons or axes on it and reads
// through Keys what the host makes of them.
class GamepadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without overwrite a video driver chosen from outside stays in force.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
    // SDL hands pad events only to a window with the focus, which the
    // window-less driver's never has.
    SDL_setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", /*overwrite=*/1);
  }

  void SetUp() override {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each button, from bit 0 up: shifting 1 by n and taking away 1 sets the lowest n
    // bits, so n = 3 would give 7. The axis mask is built the same way.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "test pad";
    index = SDL_JoystickAttachVirtualEx(&desc);
    // A failed ASSERT leaves SetUp at once, but TearDown still runs, which is why it checks both
    // the pointer and the index.
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index)) << "SDL maps it as a controller";
    Keys();  // the host opens the pad
  }
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }

  // Returns the keys given since the last call and empties the queue, so each call sees only what
  // is new. It also moves real time on by 40 ms, which counts towards the repeat of a held
  // direction.
  std::vector<std::string> Keys() {
    // Makes SDL pick up the values set on the virtual pad; the host can only see them after this.
    SDL_JoystickUpdate();
    host.SleepUntil(host.Now() + 40 * kMs);  // long enough for the host to ask SDL again
    std::vector<host::KeyEvent> events;
    host.TakeKeys(events);
    std::vector<std::string> out;
    for (const host::KeyEvent& e : events) out.push_back(e.keyString);
    return out;
  }
  // The button is down for about 40 ms, far less than the half second before the first repeat, so
  // a mapped direction gives exactly one key.
  std::vector<std::string> Press(SDL_GameControllerButton button) {
    EXPECT_EQ(SDL_JoystickSetVirtualButton(joystick, button, 1), 0) << SDL_GetError();
    std::vector<std::string> got = Keys();
    SDL_JoystickSetVirtualButton(joystick, button, 0);
    const std::vector<std::string> release = Keys();
    EXPECT_TRUE(release.empty()) << "a release gives nothing";
    return got;
  }

  SdlHost host;
  // -1 and a null pointer mean that there is nothing to detach or close.
  int index = -1;
  SDL_Joystick* joystick = nullptr;
};

// X and Start both give Space, and Y gives the capital letter. The left shoulder stands for a
// button without a key, which must give an empty list.
TEST_F(GamepadTest, ButtonsAndDirectionsGiveTheKeyboardsKeyStrings) {
  const std::pair<SDL_GameControllerButton, std::string> cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, keys::kUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, keys::kDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, keys::kLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, keys::kRight},
      {SDL_CONTROLLER_BUTTON_A, keys::kEnter},
      {SDL_CONTROLLER_BUTTON_B, keys::kEsc},
      {SDL_CONTROLLER_BUTTON_X, keys::kSpace},
      {SDL_CONTROLLER_BUTTON_START, keys::kSpace},
      {SDL_CONTROLLER_BUTTON_Y, "Y"},
  };
  for (const auto& [button, want] : cases)
    EXPECT_EQ(Press(button), std::vector<std::string>{want}) << "button " << button;
  EXPECT_TRUE(Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER).empty()) << "an unused button";
}

// An axis runs from -32768 to 32767 and negative Y is up. 30000 is far past the dead zone and 5000
// well within it, while the right stick gives nothing however far it is pushed.
TEST_F(GamepadTest, TheLeftStickIsTheArrowsPastItsDeadZone) {
  const struct {
    SDL_GameControllerAxis axis;
    Sint16 value;
    std::vector<std::string> want;
  } cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, -30000, {keys::kLeft}},
      {SDL_CONTROLLER_AXIS_LEFTX, 30000, {keys::kRight}},
      {SDL_CONTROLLER_AXIS_LEFTY, -30000, {keys::kUp}},
      {SDL_CONTROLLER_AXIS_LEFTY, 30000, {keys::kDown}},
      {SDL_CONTROLLER_AXIS_LEFTX, 5000, {}},  // inside the dead zone
      {SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},
  };
  for (const auto& c : cases) {
    SDL_JoystickSetVirtualAxis(joystick, c.axis, c.value);
    EXPECT_EQ(Keys(), c.want) << "axis " << c.axis << " at " << c.value;
    // Back to the centre before the next case, so that no direction stays held; like a button's
    // release, this gives no key.
    SDL_JoystickSetVirtualAxis(joystick, c.axis, 0);
    EXPECT_TRUE(Keys().empty());
  }
}

TEST_F(GamepadTest, AHeldDirectionRepeatsAndUnpluggingStopsItSafely) {
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
  EXPECT_EQ(Keys(), std::vector<std::string>{keys::kDown});
  // Half a second before the first repeat, then about eleven a second.
  host.SleepUntil(host.Now() + 900 * kMs);
  // The direction has now been held for about 40 + 900 + 40 = 980 ms. Less the first half second
  // that leaves some 480 ms, or five to six repeats at eleven a second, and the lower limit of 3
  // allows for coarser timing.
  const std::vector<std::string> repeats = Keys();
  EXPECT_GE(repeats.size(), 3u);
  EXPECT_LE(repeats.size(), 6u);
  for (const std::string& k : repeats) EXPECT_EQ(k, keys::kDown);

  // The button is still down when the pad goes. Clearing the pointer and the index as well keeps
  // TearDown from closing or detaching a second time.
  SDL_JoystickClose(joystick);
  joystick = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  index = -1;
  Keys();  // the host forgets the pad
  // At about eleven a second, 300 ms would bring around three more repeats if the host still held
  // the direction.
  host.SleepUntil(host.Now() + 300 * kMs);
  EXPECT_TRUE(Keys().empty()) << "nothing repeats from a pad that is gone";
}

}  // namespace
}  // namespace zwerk
