#include "host/sdl/sdl_screen.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace zwerk::sdl {
namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// Shrinks the window when its frame (title bar, borders) pushes it past the
// usable area; the window manager only tells once the window exists.
void FitDecorations(SDL_Window* window, const SDL_Rect& usable, int scale) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
  const int fitting = WholeScale(usable.w - left - right, usable.h - top - bottom);
  if (fitting >= scale) return;
  SDL_SetWindowSize(window, Frame::kWidth * fitting, Frame::kHeight * fitting);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

}  // namespace

int WholeScale(int areaWidth, int areaHeight) {
  return std::max(3, std::min(areaWidth / Frame::kWidth, areaHeight / Frame::kHeight));
}

void FrameToArgb(const Frame& frame, std::uint32_t* pixels, int pitch) {
  std::array<std::uint32_t, 256> argb;
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const Rgb6& c = frame.palette[i];
    argb[i] = 0xFF000000u | std::uint32_t{Expand6To8(c.r)} << 16 |
              std::uint32_t{Expand6To8(c.g)} << 8 | Expand6To8(c.b);
  }
  const std::uint8_t* src = frame.bytes.data();
  for (int y = 0; y < Frame::kHeight; ++y, pixels += pitch, src += Frame::kWidth)
    for (int x = 0; x < Frame::kWidth; ++x) pixels[x] = argb[src[x]];
}

SdlScreen::SdlScreen(const char* title) {
  // Vsync would tie the game to the monitor's rate; the host paces it instead.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");

  SDL_Rect usable{0, 0, Frame::kWidth * 3, Frame::kHeight * 3};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const int scale = WholeScale(usable.w, usable.h);

  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             Frame::kWidth * scale, Frame::kHeight * scale, SDL_WINDOW_SHOWN);
  if (!window_) Fail("cannot open the window");
  FitDecorations(window_, usable, scale);

  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    Fail("cannot draw in the window");
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               Frame::kWidth, Frame::kHeight);
  if (!texture_) {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    Fail("cannot make the frame texture");
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

SdlScreen::~SdlScreen() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlScreen::Show(const Frame& frame) {
  void* pixels = nullptr;
  int pitchBytes = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitchBytes) != 0) return;
  FrameToArgb(frame, static_cast<std::uint32_t*>(pixels),
              pitchBytes / static_cast<int>(sizeof(std::uint32_t)));
  SDL_UnlockTexture(texture_);

  // Whole-factor scaling keeps every pixel the same size; the rest is black.
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const int scale = std::max(1, std::min(width / Frame::kWidth, height / Frame::kHeight));
  const SDL_Rect dest{(width - Frame::kWidth * scale) / 2, (height - Frame::kHeight * scale) / 2,
                      Frame::kWidth * scale, Frame::kHeight * scale};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
  SDL_RenderPresent(renderer_);
}

}  // namespace zwerk::sdl
