#include "host/sdl/sdl_screen.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/frame_scaler.h"
#include "host/sdl/window_units.h"
#include "host/window_icon.h"

namespace zwerk::sdl {
namespace {

// Never smaller than three times the frame: a smaller window is hard to read.
constexpr int kMinWhole = 3;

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

host::Rect FirstSize(const SDL_Rect& usable, host::Aspect aspect, int scale, double ratio) {
  return FirstWindowSize(usable.w, usable.h, aspect, scale, ratio, kMinWhole);
}

// Shrinks the window when its frame (title bar, borders) pushes it past the
// usable area; the window manager only tells once the window exists.
void FitDecorations(SDL_Window* window, const SDL_Rect& usable, host::Aspect aspect, int width,
                    double ratio) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
  const SDL_Rect inside{0, 0, usable.w - left - right, usable.h - top - bottom};
  const host::Rect fitting = FirstSize(inside, aspect, 0, ratio);
  if (fitting.w >= width) return;
  SDL_SetWindowSize(window, fitting.w, fitting.h);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

}  // namespace

SdlScreen::SdlScreen(const char* title, host::Aspect aspect, int scale, bool fullscreen)
    : aspect_(aspect) {
  const Drawing drawing = ChooseDrawing();
  SDL_Rect usable{0, 0, Frame::kWidth * kMinWhole, Frame::kHeight * kMinWhole};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  host::Rect size = FirstSize(usable, aspect_, scale, 1.0);

  // High-DPI: the window's size counts the desktop's units (the display's
  // bounds are in them too) and its pixels are the screen's own.
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                             flags);
  if (!window_) Fail("cannot open the window");
  // Known only now that the window is on a display.
  const double ratio = PixelRatio(window_);
  if (ratio != 1.0 && !fullscreen) {
    size = FirstSize(usable, aspect_, scale, ratio);
    SDL_SetWindowSize(window_, size.w, size.h);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  SDL_SetWindowMinimumSize(window_, Frame::kWidth, Frame::kHeight);
  if (scale == 0 && !fullscreen) FitDecorations(window_, usable, aspect_, size.w, ratio);
  SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
  try {
    presenter_ = OpenPresenter(window_, drawing);
  } catch (const std::exception&) {
    SDL_DestroyWindow(window_);
    throw;
  }
}

SdlScreen::~SdlScreen() {
  presenter_.reset();  // its renderer before the window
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
  const std::optional<Presenter::Canvas> canvas = presenter_->Prepare();
  if (!canvas) return false;
  if (canvas->fresh) whole_ = true;
  const host::Placement place = host::PlacePicture(canvas->w, canvas->h, aspect_);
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
