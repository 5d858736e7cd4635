#pragma once
// Game controllers as the keyboard the game knows: the d-pad and the left
// stick give the arrow keys, repeating while held as a PC keyboard does; A
// gives Enter, B Esc, X and Start Space, Y the letter Y. Pads may come and go
// at any time.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace zwerk::sdl {

class Gamepads {
 public:
  using Nanos = std::int64_t;  // any clock, as long as it is always the same one
  enum Direction { kUp, kDown, kLeft, kRight, kDirections };

  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes the controller events among SDL's events; true when it was one.
  // Presses go to `keys`.
  bool Handle(const SDL_Event& event, Nanos now, std::vector<host::KeyEvent>& keys);
  // The held direction's repeats that are due by `now`.
  void Repeat(Nanos now, std::vector<host::KeyEvent>& keys);
  // When the next repeat is due, if a direction is held.
  std::optional<Nanos> nextRepeat() const;
  // Nothing is held any more (the window lost the focus).
  void ReleaseAll();

  static constexpr Nanos kRepeatDelay = 500'000'000;  // the PC keyboard's defaults
  static constexpr Nanos kRepeatEvery = 91'743'119;   // 10.9 a second
  static constexpr int kDeadZone = 8000;              // of 32767

 private:
  struct Held {
    bool pad[kDirections] = {};    // the d-pad
    bool stick[kDirections] = {};  // the left stick past its dead zone
  };
  void Press(std::uint32_t pad, Direction d, bool fromStick, bool down, Nanos now,
             std::vector<host::KeyEvent>& keys);
  void Forget(std::uint32_t pad);

  std::map<std::uint32_t, SDL_GameController*> open_;  // by joystick instance id
  std::map<std::uint32_t, Held> held_;
  // The direction that repeats: the last one to go down, while it is held.
  std::optional<Direction> repeating_;
  std::uint32_t repeatingPad_ = 0;
  Nanos nextRepeat_ = 0;
};

}  // namespace zwerk::sdl
