#include "host/sdl/sdl_screen.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/frame_scaler.h"

namespace zwerk::sdl {
namespace {

// Never smaller than three times the frame: a smaller window is hard to read.
constexpr int kMinWhole = 3;

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

SDL_Rect ToSdl(const host::Rect& r) { return {r.x, r.y, r.w, r.h}; }

// Shrinks the window when its frame (title bar, borders) pushes it past the
// usable area; the window manager only tells once the window exists.
void FitDecorations(SDL_Window* window, const SDL_Rect& usable, host::Aspect aspect, int width) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
  const host::Rect fitting =
      host::LargestWindow(usable.w - left - right, usable.h - top - bottom, aspect, kMinWhole);
  if (fitting.w >= width) return;
  SDL_SetWindowSize(window, fitting.w, fitting.h);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

}  // namespace

SdlScreen::SdlScreen(const char* title, host::Aspect aspect) : aspect_(aspect) {
  // The window's own surface, written by us: SDL would otherwise back it with
  // a GL texture, which costs far more per frame than the few pixels we send.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  SDL_Rect usable{0, 0, Frame::kWidth * kMinWhole, Frame::kHeight * kMinWhole};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const host::Rect size = host::LargestWindow(usable.w, usable.h, aspect_, kMinWhole);

  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                             SDL_WINDOW_SHOWN);
  if (!window_) Fail("cannot open the window");
  FitDecorations(window_, usable, aspect_, size.w);
  if (!SDL_GetWindowSurface(window_)) {
    SDL_DestroyWindow(window_);
    Fail("cannot draw in the window");
  }
}

SdlScreen::~SdlScreen() {
  if (staging_) SDL_FreeSurface(staging_);
  SDL_DestroyWindow(window_);
}

void SdlScreen::ChooseColours(const Palette& palette, const SDL_PixelFormat* format) {
  colours_ = host::OutputColours(palette, [format](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return SDL_MapRGB(format, r, g, b);
  });
}

bool SdlScreen::Show(const Frame& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  const bool wide = surface->format->BytesPerPixel == 4;
  if (!wide && (!staging_ || staging_->w != surface->w || staging_->h != surface->h)) {
    if (staging_) SDL_FreeSurface(staging_);
    staging_ =
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!staging_) return false;
    whole_ = true;
  }
  SDL_Surface* target = wide ? surface : staging_;

  if (frame.palette != shown_.palette) whole_ = true;
  std::optional<host::Rect> changed;
  if (whole_) {
    changed = host::Rect{0, 0, Frame::kWidth, Frame::kHeight};
    ChooseColours(frame.palette, target->format);
  } else {
    changed = host::ChangedRect(frame, shown_);
    if (!changed) return false;
  }

  // Whole factors only for now; the rest of the window stays black.
  const host::Placement place = host::PlacePicture(surface->w, surface->h, aspect_);
  const int originX = (surface->w - Frame::kWidth * place.wholeX) / 2;
  const int originY = (surface->h - Frame::kHeight * place.wholeY) / 2;
  if (originX < 0 || originY < 0) return false;  // a window too small for one pixel each

  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  if (whole_) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  const host::PixelTarget pixels{static_cast<std::uint32_t*>(target->pixels),
                                 target->pitch / static_cast<int>(sizeof(std::uint32_t))};
  SDL_Rect sent = ToSdl(host::ScaleRect(frame, colours_, *changed, place.wholeX, place.wholeY,
                                        pixels, originX, originY));
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (whole_) sent = {0, 0, surface->w, surface->h};
  if (!wide) SDL_BlitSurface(staging_, &sent, surface, &sent);
  SDL_UpdateWindowSurfaceRects(window_, &sent, 1);

  std::memcpy(shown_.bytes.data(), frame.bytes.data(), Frame::kVisibleBytes);
  shown_.palette = frame.palette;
  whole_ = false;
  return true;
}

}  // namespace zwerk::sdl
