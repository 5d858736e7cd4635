#pragma once
// A message box of the system's own, for words the player must see when
// there is no window or console to show them in.
#include <string>

#include "launch/player_notes.h"

namespace zwerk::sdl {

// Returns once the player has closed it; needs no window or SDL_Init.
void ShowMessageBox(launch::PlayerNotes::Kind kind, const std::string& text);

}  // namespace zwerk::sdl
