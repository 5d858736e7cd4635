#pragma once
// On Wayland the window's title bar is drawn by the program (SDL through
// libdecor), and libdecor sends each redraw's damage only after the redraw's
// commit, so a redraw is shown as far as the redraw before it reached. The
// first bars are drawn before the window is on its output: at scale 2 the
// bar's redraw when the window becomes active covers only its left half
// (black, white text) and the right half stays as it was (grey), until the
// pointer or a new title redraws it. Drawn twice more after such a change,
// the last redraw carries the whole bar's damage.
#include <SDL.h>

namespace zwerk::sdl {

class TitleBar {
 public:
  explicit TitleBar(SDL_Window* window);
  // At each window event: the bar redrawn whole after the ones that redraw it.
  void After(Uint8 windowEvent) const;

 private:
  SDL_Window* window_;
  bool drawnHere_;  // the program draws the bar (Wayland)
};

}  // namespace zwerk::sdl
