#pragma once
// Keys that belong to the window, not the game: they never reach its queue.
#include <SDL.h>

#include <optional>

namespace zwerk::sdl {

enum class WindowCommand { kToggleFullscreen, kScreenshot };

std::optional<WindowCommand> WindowCommandOf(SDL_Scancode scancode, Uint16 modifiers);

}  // namespace zwerk::sdl
