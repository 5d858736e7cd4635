#pragma once
// Game controllers as the keyboard the game knows, for every host that reads
// one: the d-pad and the left stick give the arrow keys, repeating while held
// as a PC keyboard does; A gives Enter, B Esc, X and Start Space, Y the
// letter Y. A host names its pads' buttons and axes by the values below and
// hands over each change; the on-screen buttons of a touch screen are one
// more pad. Pads may come and go at any time.
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "device/host.h"

namespace zwerk::host {

enum class PadButton { kA, kB, kX, kY, kStart, kUp, kDown, kLeft, kRight };
enum class PadAxis { kLeftX, kLeftY };
enum class PadDirection { kUp, kDown, kLeft, kRight };

// What each button gives. Plain data, in one place for every host, so that a
// host's own remapping can start from it.
struct PadButtonKey {
  PadButton button;
  std::string_view keyString;
};
inline constexpr PadButtonKey kPadButtonKeys[] = {
    {PadButton::kA, "\r"},    {PadButton::kB, "\x1b"}, {PadButton::kX, " "},
    {PadButton::kStart, " "}, {PadButton::kY, "Y"},
};
struct PadButtonDirection {
  PadButton button;
  PadDirection direction;
};
inline constexpr PadButtonDirection kPadDpad[] = {
    {PadButton::kUp, PadDirection::kUp},
    {PadButton::kDown, PadDirection::kDown},
    {PadButton::kLeft, PadDirection::kLeft},
    {PadButton::kRight, PadDirection::kRight},
};
// An axis past its dead zone holds a direction: towards the first of the
// pair below zero, the second above it.
struct PadAxisDirections {
  PadAxis axis;
  PadDirection negative, positive;
};
inline constexpr PadAxisDirections kPadAxes[] = {
    {PadAxis::kLeftX, PadDirection::kLeft, PadDirection::kRight},
    {PadAxis::kLeftY, PadDirection::kUp, PadDirection::kDown},
};
inline constexpr int kPadAxisMax = 32767;
inline constexpr int kPadDeadZone = 8000;  // of kPadAxisMax
// The PC keyboard's default repeat.
inline constexpr Nanos kPadRepeatDelay = 500'000'000;
inline constexpr Nanos kPadRepeatEvery = 91'743'119;  // 10.9 a second

// The held buttons and directions of every pad, and the repeat of the
// direction held last.
class PadKeys {
 public:
  using PadId = std::uint32_t;

  // A button of `pad` went down or up at `now` (any clock, always the same
  // one); a press appends its key to `keys`.
  void Button(PadId pad, PadButton button, bool down, Nanos now, std::vector<KeyEvent>& keys);
  // An axis of `pad` moved to `value` (-kPadAxisMax..kPadAxisMax).
  void Axis(PadId pad, PadAxis axis, int value, Nanos now, std::vector<KeyEvent>& keys);
  // The held direction's repeats that are due by `now`.
  void Repeat(Nanos now, std::vector<KeyEvent>& keys);
  // When the next repeat is due, if a direction is held.
  std::optional<Nanos> nextRepeat() const;
  // Nothing is held any more (the window or the page lost the focus).
  void ReleaseAll();
  // `pad` is gone.
  void Forget(PadId pad);

 private:
  static constexpr int kDirections = 4, kButtons = 9;
  struct Held {
    bool pad[kDirections] = {};    // the d-pad
    bool stick[kDirections] = {};  // the left stick past its dead zone
    bool buttons[kButtons] = {};   // the others, so that a button told down twice presses once
  };
  void Press(PadId pad, PadDirection d, bool fromStick, bool down, Nanos now,
             std::vector<KeyEvent>& keys);

  std::map<PadId, Held> held_;
  // The direction that repeats: the last one to go down, while it is held.
  std::optional<PadDirection> repeating_;
  PadId repeatingPad_ = 0;
  Nanos nextRepeat_ = 0;
};

}  // namespace zwerk::host
