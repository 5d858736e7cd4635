/*
 * Turns SDL controller events into calls on the shared pad mapping, which adds any resulting
 * presses to the caller's list. Handle opens pads as they arrive and files them by joystick
 * instance id, the same id that later button, axis and removal events carry. Forget undoes both
 * halves, the open handle and the mapping's record of that pad.
 */
#include "host/sdl/gamepad.h"

#include <optional>

namespace zwerk::sdl {
namespace {

using host::PadButton;

struct SdlButton {
  SDL_GameControllerButton sdl;
  PadButton button;
};

// SDL's names of the buttons the shared mapping knows.
constexpr SdlButton kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::kA},
    {SDL_CONTROLLER_BUTTON_B, PadButton::kB},
    {SDL_CONTROLLER_BUTTON_X, PadButton::kX},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::kY},
    {SDL_CONTROLLER_BUTTON_START, PadButton::kStart},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::kUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::kDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::kRight},
};

// An empty result means the button has no place in the mapping, such as the shoulder buttons.
std::optional<PadButton> ButtonOf(std::uint8_t sdl) {
  for (const SdlButton& b : kButtons)
    if (b.sdl == sdl) return b.button;
  return std::nullopt;
}

std::optional<host::PadAxis> AxisOf(std::uint8_t sdl) {
  if (sdl == SDL_CONTROLLER_AXIS_LEFTX) return host::PadAxis::kLeftX;
  if (sdl == SDL_CONTROLLER_AXIS_LEFTY) return host::PadAxis::kLeftY;
  return std::nullopt;
}

}  // namespace

// SdlHost declares its video system before its pads, so this closes them while SDL's controller
// system is still running.
Gamepads::~Gamepads() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
}

bool Gamepads::Handle(const SDL_Event& event, Nanos now, std::vector<host::KeyEvent>& keys) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, not an instance id, so the id is asked from the opened
      // joystick. A pad that fails to open is left out.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
        open_[static_cast<std::uint32_t>(
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)))] = pad;
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Forget(static_cast<std::uint32_t>(event.cdevice.which));
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const std::optional<PadButton> button = ButtonOf(event.cbutton.button))
        keys_.Button(static_cast<std::uint32_t>(event.cbutton.which), *button,
                     event.type == SDL_CONTROLLERBUTTONDOWN, now, keys);
      // Buttons and axes without a mapping still count as taken, so the caller looks no further.
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (const std::optional<host::PadAxis> axis = AxisOf(event.caxis.axis))
        keys_.Axis(static_cast<std::uint32_t>(event.caxis.which), *axis, event.caxis.value, now,
                   keys);
      return true;
    default:
      return false;
  }
}

void Gamepads::Forget(std::uint32_t pad) {
  if (auto it = open_.find(pad); it != open_.end()) {
    SDL_GameControllerClose(it->second);
    open_.erase(it);
  }
  // Runs even when no open pad had this id.
  keys_.Forget(pad);
}

}  // namespace zwerk::sdl
