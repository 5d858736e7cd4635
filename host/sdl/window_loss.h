#pragma once
// A window destroyed from outside the game (a tool closing it by force, a
// window manager tidying up) makes every later request on it fail; X11's
// default answer ends the program with status 1 at once. Watched here, the
// loss is the player's close instead, and every save still happens.
namespace zwerk::sdl {

// Starts watching the errors of the X display, before SDL opens it, so the
// watch holds until the program ends (SDL hands errors on to the handler it
// found). Nothing where the X library cannot be loaded.
void WatchForWindowLoss();
// True once a request failed because the window is gone.
bool WindowLost();

}  // namespace zwerk::sdl
