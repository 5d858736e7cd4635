#pragma once
// What SDL's video must know before it starts: the window's class (X11) and
// app id (Wayland), the desktop entry's id, so that docks tie the window to
// its launcher; and which drivers to try.

namespace zwerk::sdl {

// Leaves alone what the player set in the environment.
void PrepareVideo(const char* appId);

}  // namespace zwerk::sdl
