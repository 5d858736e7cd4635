#include "host/sdl/title_bar.h"

#include <cstring>
#include <string>

namespace zwerk::sdl {
namespace {

// A title that looks the same and is not: a zero-width space after it.
constexpr const char* kInvisible = "\u200b";

}  // namespace

TitleBar::TitleBar(SDL_Window* window) : window_(window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  drawnHere_ = driver && std::strcmp(driver, "wayland") == 0;
}

void TitleBar::After(Uint8 windowEvent) const {
  if (!drawnHere_) return;
  if (windowEvent != SDL_WINDOWEVENT_SHOWN && windowEvent != SDL_WINDOWEVENT_FOCUS_GAINED &&
      windowEvent != SDL_WINDOWEVENT_SIZE_CHANGED && windowEvent != SDL_WINDOWEVENT_DISPLAY_CHANGED)
    return;
  // libdecor redraws the bar only for a title that differs from its last.
  const std::string title = SDL_GetWindowTitle(window_);
  SDL_SetWindowTitle(window_, (title + kInvisible).c_str());
  SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace zwerk::sdl
