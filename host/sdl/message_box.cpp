#include "host/sdl/message_box.h"

#include <SDL.h>

namespace zwerk::sdl {

void ShowMessageBox(launch::PlayerNotes::Kind kind, const std::string& text) {
  const Uint32 flags =
      kind == launch::PlayerNotes::Kind::kError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
  // Nothing else is left to tell it with when the box cannot open.
  SDL_ShowSimpleMessageBox(flags, "Zwerk Day", text.c_str(), nullptr);
}

}  // namespace zwerk::sdl
