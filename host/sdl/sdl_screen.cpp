#include "host/sdl/sdl_screen.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/frame_scaler.h"
#include "host/window_icon.h"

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

SdlScreen::SdlScreen(const char* title, host::Aspect aspect, int scale, bool fullscreen)
    : aspect_(aspect) {
  // The window's own surface, written by us: SDL would otherwise back it with
  // a GL texture, which costs far more per frame than the few pixels we send.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  SDL_Rect usable{0, 0, Frame::kWidth * kMinWhole, Frame::kHeight * kMinWhole};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  host::Rect size = host::LargestWindow(usable.w, usable.h, aspect_, kMinWhole);
  if (scale > 0) size = host::WindowOfScale(scale, aspect_);

  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                             flags);
  if (!window_) Fail("cannot open the window");
  SDL_SetWindowMinimumSize(window_, Frame::kWidth, Frame::kHeight);
  if (scale == 0 && !fullscreen) FitDecorations(window_, usable, aspect_, size.w);
  SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
  if (!SDL_GetWindowSurface(window_)) {
    SDL_DestroyWindow(window_);
    Fail("cannot draw in the window");
  }
}

SdlScreen::~SdlScreen() {
  if (staging_) SDL_FreeSurface(staging_);
  SDL_DestroyWindow(window_);
}

void SdlScreen::SetIcon(const std::filesystem::path& file) {
  constexpr int kSize = host::kWindowIconSize;
  std::vector<char> rgba(kSize * kSize * 4);
  std::ifstream in(file, std::ios::binary);
  if (!in.read(rgba.data(), static_cast<std::streamsize>(rgba.size()))) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kSize, kSize, 32, kSize * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlScreen::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // The pointer has nothing to point at over the game.
  SDL_ShowCursor(fullscreen ? SDL_ENABLE : SDL_DISABLE);
  whole_ = true;
}

bool SdlScreen::Show(const Frame& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return false;
  // We draw 0x00RRGGBB; another kind of window surface gets it converted.
  const bool direct = surface->format->format == SDL_PIXELFORMAT_XRGB8888 ||
                      surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  if (!direct && (!staging_ || staging_->w != surface->w || staging_->h != surface->h)) {
    if (staging_) SDL_FreeSurface(staging_);
    staging_ =
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!staging_) return false;
    whole_ = true;
  }
  SDL_Surface* target = direct ? surface : staging_;

  const host::Placement place = host::PlacePicture(surface->w, surface->h, aspect_);
  if (place.dest.x < 0 || place.dest.y < 0) return false;  // a window too small to show it
  if (!(place == placed_)) {                               // a new size or shape: everything moves
    placed_ = place;
    sharp_.reset();
    if (!place.exact) sharp_.emplace(place);
    whole_ = true;
  }
  if (frame.palette != shown_.palette) whole_ = true;
  std::optional<host::Rect> changed;
  if (whole_) {
    changed = host::Rect{0, 0, Frame::kWidth, Frame::kHeight};
    colours_ =
        host::OutputColours(frame.palette, [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
          return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
        });
  } else {
    changed = host::ChangedRect(frame, shown_);
    if (!changed) return false;
  }

  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  if (whole_) SDL_FillRect(target, nullptr, 0);
  const host::PixelTarget pixels{static_cast<std::uint32_t*>(target->pixels),
                                 target->pitch / static_cast<int>(sizeof(std::uint32_t))};
  SDL_Rect sent = ToSdl(sharp_ ? sharp_->Draw(frame, colours_, *changed, pixels)
                               : host::ScaleRect(frame, colours_, *changed, place.wholeX,
                                                 place.wholeY, pixels, place.dest.x, place.dest.y));
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (whole_) sent = {0, 0, surface->w, surface->h};
  if (!direct) SDL_BlitSurface(staging_, &sent, surface, &sent);
  SDL_UpdateWindowSurfaceRects(window_, &sent, 1);

  std::memcpy(shown_.bytes.data(), frame.bytes.data(), Frame::kVisibleBytes);
  shown_.palette = frame.palette;
  whole_ = false;
  return true;
}

}  // namespace zwerk::sdl
