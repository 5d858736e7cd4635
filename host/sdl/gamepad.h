#pragma once
// SDL's game controllers as the keyboard the game knows, by the mapping and
// repeat every host shares (host/pad_keys.h). Pads may come and go at any
// time.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "device/host.h"
#include "host/pad_keys.h"

namespace zwerk::sdl {

class Gamepads {
 public:
  using Nanos = std::int64_t;  // any clock, as long as it is always the same one

  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Takes the controller events among SDL's events; true when it was one.
  // Presses go to `keys`.
  bool Handle(const SDL_Event& event, Nanos now, std::vector<host::KeyEvent>& keys);
  // The held direction's repeats that are due by `now`.
  void Repeat(Nanos now, std::vector<host::KeyEvent>& keys) { keys_.Repeat(now, keys); }
  // When the next repeat is due, if a direction is held.
  std::optional<Nanos> nextRepeat() const { return keys_.nextRepeat(); }
  // Nothing is held any more (the window lost the focus).
  void ReleaseAll() { keys_.ReleaseAll(); }

 private:
  void Forget(std::uint32_t pad);

  std::map<std::uint32_t, SDL_GameController*> open_;  // by joystick instance id
  host::PadKeys keys_;
};

}  // namespace zwerk::sdl
