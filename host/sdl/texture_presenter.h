#pragma once
// The picture drawn through SDL's renderer, for windows that have no surface
// of their own (Wayland): our buffer at the window's real pixel size, of
// which only the changed rectangle goes into a streaming texture of the same
// size, shown one texture pixel to one window pixel. The game keeps its own
// timing, so presenting never waits for the display's refresh.
#include <SDL.h>

#include <memory>
#include <string>

#include "host/sdl/presenter.h"

namespace zwerk::sdl {

// `driver` names SDL's render driver (empty: the first that works); throws
// std::runtime_error with SDL's reason when there is none.
std::unique_ptr<Presenter> OpenTexturePresenter(SDL_Window* window, const std::string& driver);

}  // namespace zwerk::sdl
