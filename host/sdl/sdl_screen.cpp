#include "host/sdl/sdl_screen.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/frame_scaler.h"
#include "host/sdl/monitor_area.h"
#include "host/sdl/window_units.h"
#include "host/sdl/x11_desktop.h"
#include "host/window_icon.h"

namespace zwerk::sdl {
namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// Real pixels per unit of the window's size: 2 on a Wayland output at scale
// 2, 1 where the system scales nothing (X11).
double PixelRatio(SDL_Window* window) {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  return w > 0 && pw > 0 ? static_cast<double>(pw) / w : 1.0;
}

// Where the system cannot tell a window's frame (Wayland, whose title bars
// the program or the desktop draws, and whose panels are not told either):
// room for a title bar and a panel.
constexpr host::Borders kUntoldFrame{80, 0, 0, 0};

// The display a window is on, else the first.
int DisplayOf(const std::optional<host::Rect>& window) {
  if (!window) return 0;
  const SDL_Point centre{window->x + window->w / 2, window->y + window->h / 2};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) return i;
  }
  return 0;
}

// The usable area of the monitor `window` is on (else the first): on X11
// each monitor's own, less only its own panels; elsewhere SDL's.
host::Rect UsableArea(const std::optional<host::Rect>& window) {
  if (const std::optional<Desktop> desktop = ReadX11Desktop())
    if (const std::optional<host::Rect> monitor = MonitorOf(*desktop, window))
      return UsableOnMonitor(*desktop, *monitor);
  const int display = DisplayOf(window);
  SDL_Rect usable{0, 0, Frame::kWidth * 3, Frame::kHeight * 3};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
  return {usable.x, usable.y, usable.w, usable.h};
}

void SayCut(int scale) {
  std::cerr << "zwerk-day: --scale " << scale
            << " is larger than the screen; the window is the largest that fits\n";
}

}  // namespace

SdlScreen::SdlScreen(const char* title, settings::Aspect aspect, int scale, bool fullscreen,
                     settings::Scaling fill, std::optional<host::Rect> saved, bool maximised)
    : aspect_(aspect), fill_(fill), scale_(scale) {
  const Drawing drawing = ChooseDrawing();
  // The window manager's frame is not known before the window exists: the
  // window is planned without it, and fitted once it is known (FitFrame).
  // High-DPI: the window's size counts the desktop's units (the display's
  // bounds are in them too), and its pixels are the screen's own.
  const host::Rect usable = UsableArea(saved);
  host::WindowPlan plan = PlanOnPixels(usable, {}, aspect_, scale, saved, fill_, 1.0);
  if (plan.cut) SayCut(scale);
  saidCut_ = plan.cut;
  asked_ = windowed_ = plan.window;

  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Maximised once fitted to its frame at its place kept, so that the
  // window manager restores it there.
  maximiseWhenFitted_ = maximised && !fullscreen;
  window_ =
      SDL_CreateWindow(title, plan.window.x, plan.window.y, plan.window.w, plan.window.h, flags);
  if (!window_) Fail("cannot open the window");
  // Known only now that the window is on a display.
  if (const double ratio = PixelRatio(window_); ratio != 1.0 && !fullscreen) {
    plan = PlanOnPixels(usable, {}, aspect_, scale, saved, fill_, ratio);
    if (plan.cut && !saidCut_) SayCut(scale);
    saidCut_ = saidCut_ || plan.cut;
    asked_ = windowed_ = plan.window;
    SDL_SetWindowSize(window_, plan.window.w, plan.window.h);
    SDL_SetWindowPosition(window_, plan.window.x, plan.window.y);
  }
  restored_ = plan.window;
  place_ = placeBefore_ = {plan.window.x, plan.window.y};
  size_ = sizeBefore_ = {plan.window.w, plan.window.h};
  const host::Rect smallest = host::SmallestWindow(aspect_);
  SDL_SetWindowMinimumSize(window_, smallest.w, smallest.h);
  // The frame may have come with the window's first events already.
  SDL_PumpEvents();
  FitFrame();
  SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
  try {
    presenter_ = OpenPresenter(window_, drawing);
  } catch (const std::exception&) {
    SDL_DestroyWindow(window_);
    throw;
  }
}

void SdlScreen::FitFrame() {
  if (fitted_ || fullscreen() || maximised()) return;
  host::Borders b;
  if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0)
    b = kUntoldFrame;
  else if (b == host::Borders{})
    return;  // not framed yet, or never (no window manager)
  fitted_ = true;
  const host::Rect now = windowed();
  // From the size asked for, not the one the window has now: a window
  // manager may have squeezed it into the screen meanwhile, shape or not.
  const host::Rect fit =
      PlanOnPixels(UsableArea(now), b, aspect_, 0, asked_, fill_, PixelRatio(window_)).window;
  if (fit != now) {
    if (fit.w != now.w || fit.h != now.h) {
      SDL_SetWindowSize(window_, fit.w, fit.h);
      if (scale_ > 0 && fit.w < asked_.w && !saidCut_) SayCut(scale_);
    }
    SDL_SetWindowPosition(window_, fit.x, fit.y);
    windowed_ = fit;
  }
  if (std::exchange(maximiseWhenFitted_, false)) SDL_MaximizeWindow(window_);
}

void SdlScreen::Track() {
  if (fullscreen()) return;
  SDL_Point place, size;
  SDL_GetWindowPosition(window_, &place.x, &place.y);
  SDL_GetWindowSize(window_, &size.x, &size.y);
  const auto same = [](SDL_Point a, SDL_Point b) { return a.x == b.x && a.y == b.y; };
  if (maximised()) {
    if (!wasMaximised_) {
      const SDL_Point p = same(place_, place) ? placeBefore_ : place_;
      const SDL_Point s = same(size_, size) ? sizeBefore_ : size_;
      restored_ = {p.x, p.y, s.x, s.y};
    }
    wasMaximised_ = true;
    return;
  }
  wasMaximised_ = false;
  if (!same(place, place_)) placeBefore_ = std::exchange(place_, place);
  if (!same(size, size_)) sizeBefore_ = std::exchange(size_, size);
}

host::Rect SdlScreen::windowed() const {
  if (fullscreen()) return windowed_;
  if (maximised()) return restored_;
  host::Rect r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.w, &r.h);
  return r;
}

bool SdlScreen::maximised() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool SdlScreen::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

SdlScreen::~SdlScreen() {
  presenter_.reset();  // its renderer before the window
  SDL_DestroyWindow(window_);
}

void SdlScreen::SetIcon(std::vector<std::uint8_t> rgba) {
  constexpr int kSize = host::kWindowIconSize;
  if (rgba.size() != host::kWindowIconBytes) return;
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
  const std::optional<Presenter::Canvas> canvas = presenter_->Prepare();
  if (!canvas) return false;
  if (canvas->fresh) whole_ = true;
  const host::Placement place = host::PlacePicture(canvas->w, canvas->h, aspect_, fill_);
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

  const std::optional<host::PixelTarget> pixels = presenter_->Lock();
  if (!pixels) return false;
  if (whole_)
    for (int y = 0; y < canvas->h; ++y)
      std::fill_n(pixels->pixels + static_cast<std::ptrdiff_t>(y) * pixels->pitch, canvas->w, 0u);
  host::Rect sent = sharp_ ? sharp_->Draw(frame, colours_, *changed, *pixels)
                           : host::ScaleRect(frame, colours_, *changed, place.wholeX, place.wholeY,
                                             *pixels, place.dest.x, place.dest.y);
  if (whole_) sent = {0, 0, canvas->w, canvas->h};
  presenter_->Send(sent);

  std::memcpy(shown_.bytes.data(), frame.bytes.data(), Frame::kVisibleBytes);
  shown_.palette = frame.palette;
  whole_ = false;
  return true;
}

}  // namespace zwerk::sdl
