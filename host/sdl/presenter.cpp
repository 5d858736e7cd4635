#include "host/sdl/presenter.h"

#include <string>

#include "host/sdl/surface_presenter.h"
#include "host/sdl/texture_presenter.h"

namespace zwerk::sdl {

Drawing ChooseDrawing() {
  Drawing drawing;
  // From the environment: the hint itself is ours once a window was opened.
  const char* asked = SDL_getenv(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (asked && *asked) {
    const std::string value = asked;
    drawing.renderer = value != "0" && value != "false";
    if (drawing.renderer && value != "1" && value != "true") drawing.driver = value;
  }
  // SDL's own fallback would draw the whole surface through a texture at
  // every update; where one is needed, ours sends only what changed.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  return drawing;
}

std::unique_ptr<Presenter> OpenPresenter(SDL_Window* window, Drawing drawing) {
  if (!drawing.renderer)
    if (std::unique_ptr<Presenter> surface = OpenSurfacePresenter(window)) return surface;
  return OpenTexturePresenter(window, drawing.driver);
}

}  // namespace zwerk::sdl
