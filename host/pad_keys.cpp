/*
 * Turns changes of buttons and axes into key strings, with d-pad and stick directions both going
 * through Press. Press starts the repeat of the newest direction, which Repeat then works off by
 * the caller's clock. What is held is kept for each pad, but one direction at most repeats across
 * all pads.
 */
#include "host/pad_keys.h"

#include <string>

#include "device/key_string.h"

namespace zwerk::host {
namespace {

static_assert(static_cast<int>(PadButton::kRight) < 9, "PadKeys::Held::buttons holds every button");

// The array follows the order of PadDirection, whose value is the index; reorder both together.
const std::string& DirectionKey(PadDirection d) {
  static const std::string* const kKeys[] = {&keys::kUp, &keys::kDown, &keys::kLeft, &keys::kRight};
  return *kKeys[static_cast<int>(d)];
}

}  // namespace

void PadKeys::Button(PadId pad, PadButton button, bool down, Nanos now,
                     std::vector<KeyEvent>& keys) {
  for (const PadButtonDirection& d : kPadDpad)
    if (d.button == button) return Press(pad, d.direction, false, down, now, keys);
  bool& held = held_[pad].buttons[static_cast<std::size_t>(button)];
  if (held == down) return;
  held = down;
  if (!down) return;
  for (const PadButtonKey& b : kPadButtonKeys)
    if (b.button == button) keys.push_back(KeyEvent{std::string(b.keyString)});
}

void PadKeys::Axis(PadId pad, PadAxis axis, int value, Nanos now, std::vector<KeyEvent>& keys) {
  for (const PadAxisDirections& a : kPadAxes)
    if (a.axis == axis) {
      // Both sides are told at each move. A flick from right to left presses kLeft before it
      // releases kRight; that release finds kLeft repeating and leaves it alone.
      Press(pad, a.negative, true, value < -kPadDeadZone, now, keys);
      Press(pad, a.positive, true, value > kPadDeadZone, now, keys);
    }
}

void PadKeys::Press(PadId pad, PadDirection d, bool fromStick, bool down, Nanos now,
                    std::vector<KeyEvent>& keys) {
  Held& held = held_[pad];
  const auto i = static_cast<std::size_t>(d);
  bool& state = fromStick ? held.stick[i] : held.pad[i];
  if (state == down) return;  // a stick moving within one side is no new press
  const bool wasHeld = held.pad[i] || held.stick[i];
  state = down;
  const bool isHeld = held.pad[i] || held.stick[i];
  // D-pad and stick count as one key: the first to go down presses it, and it is up only when both
  // have let go.
  if (isHeld && !wasHeld) {
    keys.push_back(KeyEvent{DirectionKey(d)});
    repeating_ = d;
    repeatingPad_ = pad;
    nextRepeat_ = now + kPadRepeatDelay;
  } else if (!isHeld && repeating_ == d && repeatingPad_ == pad) {
    // A direction still held from earlier does not take over the repeat.
    repeating_.reset();
  }
}

void PadKeys::Repeat(Nanos now, std::vector<KeyEvent>& keys) {
  if (!repeating_) return;
  // After a stall, one repeat rather than a burst of them.
  if (now - nextRepeat_ > kPadRepeatDelay) nextRepeat_ = now;
  // Steps from the due time rather than from `now`, so late calls do not slow the rate: a call 200
  // ms late gives three repeats, due at 0, 92 and 183 ms.
  for (; nextRepeat_ <= now; nextRepeat_ += kPadRepeatEvery)
    keys.push_back(KeyEvent{DirectionKey(*repeating_)});
}

std::optional<Nanos> PadKeys::nextRepeat() const {
  if (!repeating_) return std::nullopt;
  return nextRepeat_;
}

void PadKeys::ReleaseAll() {
  held_.clear();
  repeating_.reset();
}

void PadKeys::Forget(PadId pad) {
  held_.erase(pad);
  if (repeating_ && repeatingPad_ == pad) repeating_.reset();
}

}  // namespace zwerk::host
