#pragma once
// The picture drawn straight into the window's own surface: no GPU, and the
// display is sent only the rectangle that changed.
#include <SDL.h>

#include <memory>

#include "host/sdl/presenter.h"

namespace zwerk::sdl {

// Nothing where the window has no surface of the window's real pixel size
// (Wayland, or a high-DPI system that would scale a smaller one up).
std::unique_ptr<Presenter> OpenSurfacePresenter(SDL_Window* window);

}  // namespace zwerk::sdl
