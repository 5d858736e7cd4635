#pragma once
// Sleeping until the display server has something for the window, or a
// deadline. SDL's own wait asks the server several times on every wake-up;
// a menu waiting for a key wakes 70 times a second, so on X11 the host waits
// on the server's connection itself and asks once.
#include <SDL.h>

#include <cstdint>

namespace zwerk::sdl {

class DisplayWait {
 public:
  explicit DisplayWait(SDL_Window* window);

  // False when the window's system offers no connection to wait on.
  bool available() const { return fd_ >= 0; }
  // Returns when the connection has data or the monotonic clock reads `moment`.
  void WaitUntil(std::int64_t moment) const;

 private:
  int fd_ = -1;
};

}  // namespace zwerk::sdl
