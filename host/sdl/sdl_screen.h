#pragma once
// The game's window: the 320x200 frame scaled up by a whole factor, in the
// colours of its palette. Knows nothing of timing or keys.
#include <SDL.h>

#include <cstdint>

#include "device/frame.h"

namespace zwerk::sdl {

// The largest whole factor by which the frame fits an area, never below 3.
int WholeScale(int areaWidth, int areaHeight);

// Each visible pixel as 0xAARRGGBB through the frame's palette; `pitch` is
// in pixels.
void FrameToArgb(const Frame& frame, std::uint32_t* pixels, int pitch);

class SdlScreen {
 public:
  // Opens the window; throws std::runtime_error with SDL's reason if it cannot.
  explicit SdlScreen(const char* title);
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  void Show(const Frame& frame);
  SDL_Window* window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace zwerk::sdl
