#include "host/sdl/gamepad.h"

#include "device/key_string.h"

namespace zwerk::sdl {
namespace {

struct ButtonKey {
  SDL_GameControllerButton button;
  const std::string& keyString;
};

const std::string kLetterY = "Y";

const ButtonKey kButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, keys::kEnter}, {SDL_CONTROLLER_BUTTON_B, keys::kEsc},
    {SDL_CONTROLLER_BUTTON_X, keys::kSpace}, {SDL_CONTROLLER_BUTTON_START, keys::kSpace},
    {SDL_CONTROLLER_BUTTON_Y, kLetterY},
};

struct DpadDirection {
  SDL_GameControllerButton button;
  Gamepads::Direction direction;
};

constexpr DpadDirection kDpad[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Gamepads::kUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Gamepads::kDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Gamepads::kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Gamepads::kRight},
};

const std::string& DirectionKey(int d) {
  static const std::string* const kKeys[] = {&keys::kUp, &keys::kDown, &keys::kLeft, &keys::kRight};
  return *kKeys[d];
}

}  // namespace

Gamepads::~Gamepads() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
}

bool Gamepads::Handle(const SDL_Event& event, Nanos now, std::vector<host::KeyEvent>& keys) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
        open_[static_cast<std::uint32_t>(
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)))] = pad;
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Forget(static_cast<std::uint32_t>(event.cdevice.which));
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto pad = static_cast<std::uint32_t>(event.cbutton.which);
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      for (const DpadDirection& d : kDpad)
        if (d.button == event.cbutton.button) {
          Press(pad, d.direction, false, down, now, keys);
          return true;
        }
      if (down)
        for (const ButtonKey& b : kButtonKeys)
          if (b.button == event.cbutton.button) keys.push_back(host::KeyEvent{b.keyString});
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto pad = static_cast<std::uint32_t>(event.caxis.which);
      const int value = event.caxis.value;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        Press(pad, kLeft, true, value < -kDeadZone, now, keys);
        Press(pad, kRight, true, value > kDeadZone, now, keys);
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        Press(pad, kUp, true, value < -kDeadZone, now, keys);
        Press(pad, kDown, true, value > kDeadZone, now, keys);
      }
      return true;
    }
    default:
      return false;
  }
}

void Gamepads::Press(std::uint32_t pad, Direction d, bool fromStick, bool down, Nanos now,
                     std::vector<host::KeyEvent>& keys) {
  Held& held = held_[pad];
  bool& state = fromStick ? held.stick[d] : held.pad[d];
  if (state == down) return;  // a stick moving within one side is no new press
  const bool wasHeld = held.pad[d] || held.stick[d];
  state = down;
  const bool isHeld = held.pad[d] || held.stick[d];
  if (isHeld && !wasHeld) {
    keys.push_back(host::KeyEvent{DirectionKey(d)});
    repeating_ = d;
    repeatingPad_ = pad;
    nextRepeat_ = now + kRepeatDelay;
  } else if (!isHeld && repeating_ == d && repeatingPad_ == pad) {
    repeating_.reset();
  }
}

void Gamepads::Repeat(Nanos now, std::vector<host::KeyEvent>& keys) {
  if (!repeating_) return;
  // After a stall, one repeat rather than a burst of them.
  if (now - nextRepeat_ > kRepeatDelay) nextRepeat_ = now;
  for (; nextRepeat_ <= now; nextRepeat_ += kRepeatEvery)
    keys.push_back(host::KeyEvent{DirectionKey(*repeating_)});
}

std::optional<Gamepads::Nanos> Gamepads::nextRepeat() const {
  if (!repeating_) return std::nullopt;
  return nextRepeat_;
}

void Gamepads::ReleaseAll() {
  held_.clear();
  repeating_.reset();
}

void Gamepads::Forget(std::uint32_t pad) {
  if (auto it = open_.find(pad); it != open_.end()) {
    SDL_GameControllerClose(it->second);
    open_.erase(it);
  }
  held_.erase(pad);
  if (repeating_ && repeatingPad_ == pad) repeating_.reset();
}

}  // namespace zwerk::sdl
