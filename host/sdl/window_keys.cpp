#include "host/sdl/window_keys.h"

namespace zwerk::sdl {
namespace {

struct WindowKey {
  SDL_Scancode key;
  Uint16 needs;  // modifiers that must be held (any of them), 0 for none
  WindowCommand command;
};

constexpr WindowKey kWindowKeys[] = {
    {SDL_SCANCODE_RETURN, KMOD_ALT, WindowCommand::kToggleFullscreen},
    {SDL_SCANCODE_KP_ENTER, KMOD_ALT, WindowCommand::kToggleFullscreen},
    {SDL_SCANCODE_F11, 0, WindowCommand::kToggleFullscreen},
    {SDL_SCANCODE_PRINTSCREEN, 0, WindowCommand::kScreenshot},
    // Desktops often take PrintScreen for themselves.
    {SDL_SCANCODE_F12, 0, WindowCommand::kScreenshot},
};

}  // namespace

std::optional<WindowCommand> WindowCommandOf(SDL_Scancode scancode, Uint16 modifiers) {
  for (const WindowKey& k : kWindowKeys)
    if (k.key == scancode && (k.needs == 0 || (modifiers & k.needs) != 0)) return k.command;
  return std::nullopt;
}

}  // namespace zwerk::sdl
