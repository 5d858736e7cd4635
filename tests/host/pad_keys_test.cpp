// The controller mapping every host shares: the keys of the buttons and the
// stick, and the PC keyboard's repeat of a held direction, on a clock the
// test moves.
#include "host/pad_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/key_string.h"

namespace zwerk::host {
namespace {

constexpr Nanos kMs = 1'000'000;

std::vector<std::string> Strings(const std::vector<KeyEvent>& keys) {
  std::vector<std::string> out;
  for (const KeyEvent& k : keys) out.push_back(k.keyString);
  return out;
}

// Each case starts with a fresh PadKeys, so no button held in one case can affect the next. Only
// the first report of a button going down adds a key; a repeated report and the release add none.
TEST(PadKeysTest, EachButtonGivesTheKeyboardsKeyOnceWhenItGoesDown) {
  const std::pair<PadButton, std::string> cases[] = {
      {PadButton::kA, keys::kEnter},
      {PadButton::kB, keys::kEsc},
      {PadButton::kX, keys::kSpace},
      {PadButton::kStart, keys::kSpace},
      {PadButton::kY, "Y"},
      {PadButton::kUp, keys::kUp},
      {PadButton::kDown, keys::kDown},
      {PadButton::kLeft, keys::kLeft},
      {PadButton::kRight, keys::kRight},
  };
  for (const auto& [button, want] : cases) {
    PadKeys pads;
    std::vector<KeyEvent> keys;
    pads.Button(0, button, true, 0, keys);
    pads.Button(0, button, true, 10 * kMs, keys);  // still down: no new press
    pads.Button(0, button, false, 20 * kMs, keys);
    EXPECT_EQ(Strings(keys), std::vector<std::string>{want}) << static_cast<int>(button);
  }
}

// The dead zone's edge still counts as the middle: a value of exactly kPadDeadZone gives nothing,
// one step beyond it gives the key.
TEST(PadKeysTest, TheStickHoldsADirectionPastItsDeadZone) {
  const struct {
    PadAxis axis;
    int value;
    std::vector<std::string> want;
  } cases[] = {
      {PadAxis::kLeftX, -kPadAxisMax, {keys::kLeft}},
      {PadAxis::kLeftX, kPadAxisMax, {keys::kRight}},
      {PadAxis::kLeftY, -kPadDeadZone - 1, {keys::kUp}},
      {PadAxis::kLeftY, 20000, {keys::kDown}},
      {PadAxis::kLeftX, kPadDeadZone, {}},
      {PadAxis::kLeftY, -kPadDeadZone, {}},
  };
  for (const auto& c : cases) {
    PadKeys pads;
    std::vector<KeyEvent> keys;
    pads.Axis(0, c.axis, c.value, 0, keys);
    // This moves the stick halfway back towards the edge of the dead zone, for 20000 to 10000 plus
    // half the zone. A changed reading on the same side must not count as a new press.
    pads.Axis(0, c.axis, c.value / 2 + (c.value > 0 ? kPadDeadZone : -kPadDeadZone) / 2, 0, keys);
    EXPECT_EQ(Strings(keys), c.want) << static_cast<int>(c.axis) << " at " << c.value;
    pads.Axis(0, c.axis, 0, 0, keys);
    EXPECT_EQ(Strings(keys), c.want) << "back to the middle gives nothing";
  }
}

TEST(PadKeysTest, AHeldDirectionRepeatsAsTheKeyboardDoes) {
  PadKeys pads;
  std::vector<KeyEvent> keys;
  pads.Button(0, PadButton::kDown, true, 0, keys);
  EXPECT_EQ(pads.nextRepeat(), kPadRepeatDelay);
  pads.Repeat(kPadRepeatDelay - 1, keys);
  EXPECT_EQ(keys.size(), 1u) << "nothing before the delay";
  pads.Repeat(kPadRepeatDelay + 2 * kPadRepeatEvery, keys);
  // Four keys: the press itself and the repeats due at the delay, one interval later and two
  // intervals later. One late call hands out all three repeats.
  EXPECT_EQ(Strings(keys), std::vector<std::string>(4, keys::kDown));
  EXPECT_EQ(pads.nextRepeat(), kPadRepeatDelay + 3 * kPadRepeatEvery);

  // A stall longer than the delay gives one repeat, not the burst it missed.
  keys.clear();
  pads.Repeat(10'000 * kMs, keys);
  EXPECT_EQ(keys.size(), 1u);

  // The stick held the same way: letting go of the d-pad leaves it held.
  pads.Axis(0, PadAxis::kLeftY, kPadAxisMax, 10'000 * kMs, keys);
  // The stick was pushed before this release, so the direction is never without a holder and its
  // repeat goes on. Only when the stick is centred too does nextRepeat become empty.
  pads.Button(0, PadButton::kDown, false, 10'000 * kMs, keys);
  EXPECT_TRUE(pads.nextRepeat().has_value());
  pads.Axis(0, PadAxis::kLeftY, 0, 10'000 * kMs, keys);
  EXPECT_FALSE(pads.nextRepeat().has_value()) << "released everywhere";
  // The list was cleared before the stall, so the one key is the repeat that followed it. Neither
  // the stick nor the releases added another.
  EXPECT_EQ(keys.size(), 1u) << "the stick added no press to a held direction";
}

// Pad 1 holds up, then pad 2 holds left, so left is the direction that repeats. When left ends,
// the repeat does not fall back to up, although pad 1 still holds it.
TEST(PadKeysTest, TheLastDirectionPressedRepeatsUntilItsPadLetsGoOrIsGone) {
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; they get the pads
    // and the key list as arguments.
    void (*end)(PadKeys&, std::vector<KeyEvent>&);
    bool stillRepeats;
  } cases[] = {
      {"the other pad lets go",
       [](PadKeys& p, auto& k) { p.Button(1, PadButton::kUp, false, 0, k); }, true},
      {"its pad lets go", [](PadKeys& p, auto& k) { p.Button(2, PadButton::kLeft, false, 0, k); },
       false},
      {"its pad is gone", [](PadKeys& p, auto&) { p.Forget(2); }, false},
      {"the other pad is gone", [](PadKeys& p, auto&) { p.Forget(1); }, true},
      {"the focus is lost", [](PadKeys& p, auto&) { p.ReleaseAll(); }, false},
  };
  for (const auto& c : cases) {
    PadKeys pads;
    std::vector<KeyEvent> keys;
    pads.Button(1, PadButton::kUp, true, 0, keys);
    pads.Button(2, PadButton::kLeft, true, 0, keys);
    c.end(pads, keys);
    // This drops the two presses, so what remains after the next call is repeats alone.
    keys.clear();
    // Both presses came at 0, so this is the exact moment of the first repeat, and a direction
    // still repeating gives one key.
    pads.Repeat(kPadRepeatDelay, keys);
    EXPECT_EQ(Strings(keys),
              c.stillRepeats ? std::vector<std::string>{keys::kLeft} : std::vector<std::string>{})
        << c.what;
  }
}

}  // namespace
}  // namespace zwerk::host
