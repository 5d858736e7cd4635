#include "host/sdl/sdl_screen.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/frame_scaler.h"
#include "host/window_icon.h"

namespace zwerk::sdl {
namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

SDL_Rect ToSdl(const host::Rect& r) { return {r.x, r.y, r.w, r.h}; }

// The display a saved window was on, else the first.
int DisplayOf(const std::optional<host::Rect>& saved) {
  if (!saved) return 0;
  const SDL_Point centre{saved->x + saved->w / 2, saved->y + saved->h / 2};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) return i;
  }
  return 0;
}

host::Rect UsableArea(int display) {
  SDL_Rect usable{0, 0, Frame::kWidth * 3, Frame::kHeight * 3};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
  return {usable.x, usable.y, usable.w, usable.h};
}

void SayCut(int scale) {
  std::cerr << "zwerk-day: --scale " << scale
            << " is larger than the screen; the window is the largest that fits\n";
}

}  // namespace

SdlScreen::SdlScreen(const char* title, host::Aspect aspect, int scale, bool fullscreen,
                     host::Fill fill, std::optional<host::Rect> saved)
    : aspect_(aspect), fill_(fill), scale_(scale) {
  // The window's own surface, written by us: SDL would otherwise back it with
  // a GL texture, which costs far more per frame than the few pixels we send.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  // The window manager's frame is not known before the window exists: the
  // window is planned without it, and fitted once it is known (FitFrame).
  const host::WindowPlan plan =
      host::PlanWindow(UsableArea(DisplayOf(saved)), {}, aspect_, scale, saved, fill_);
  if (plan.cut) SayCut(scale);
  saidCut_ = plan.cut;
  asked_ = windowed_ = plan.window;

  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      SDL_CreateWindow(title, plan.window.x, plan.window.y, plan.window.w, plan.window.h, flags);
  if (!window_) Fail("cannot open the window");
  const host::Rect smallest = host::SmallestWindow(aspect_);
  SDL_SetWindowMinimumSize(window_, smallest.w, smallest.h);
  // The frame may have come with the window's first events already.
  SDL_PumpEvents();
  FitFrame();
  SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
  if (!SDL_GetWindowSurface(window_)) {
    SDL_DestroyWindow(window_);
    Fail("cannot draw in the window");
  }
}

void SdlScreen::FitFrame() {
  if (fitted_ || fullscreen()) return;
  host::Borders b;
  if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0 ||
      b == host::Borders{})
    return;  // not framed yet, or never (no window manager)
  fitted_ = true;
  const host::Rect now = windowed();
  const int display = SDL_GetWindowDisplayIndex(window_);
  // From the size asked for, not the one the window has now: a window
  // manager may have squeezed it into the screen meanwhile, shape or not.
  const host::Rect fit =
      host::PlanWindow(UsableArea(std::max(display, 0)), b, aspect_, 0, asked_, fill_).window;
  if (fit == now) return;
  if (fit.w != now.w || fit.h != now.h) {
    SDL_SetWindowSize(window_, fit.w, fit.h);
    if (scale_ > 0 && fit.w < asked_.w && !saidCut_) SayCut(scale_);
  }
  SDL_SetWindowPosition(window_, fit.x, fit.y);
  windowed_ = fit;
}

host::Rect SdlScreen::windowed() const {
  if (fullscreen()) return windowed_;
  host::Rect r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.w, &r.h);
  return r;
}

bool SdlScreen::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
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
  const bool fullscreen = this->fullscreen();
  if (!fullscreen) windowed_ = windowed();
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

  const host::Placement place = host::PlacePicture(surface->w, surface->h, aspect_, fill_);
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
