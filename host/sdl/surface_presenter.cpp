/*
 * Draws into the window's own SDL surface in software, with no renderer. For each frame Prepare
 * must come first, as it fetches the surface and decides whether the pixels can go straight into
 * it or need a staging surface; Lock and Send then both rely on that choice, and Send must follow
 * a successful Lock to release it.
 */
#include "host/sdl/surface_presenter.h"

namespace zwerk::sdl {
namespace {

class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
  ~SurfacePresenter() override {
    // Only the staging surface is ours; the window's surface belongs to SDL and must not be freed
    // here.
    if (staging_) SDL_FreeSurface(staging_);
  }
  SurfacePresenter(const SurfacePresenter&) = delete;
  SurfacePresenter& operator=(const SurfacePresenter&) = delete;

  std::optional<Canvas> Prepare() override {
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return std::nullopt;
    Canvas canvas{surface_->w, surface_->h,
                  surface_ != last_ || surface_->w != lastW_ || surface_->h != lastH_};
    last_ = surface_;
    lastW_ = surface_->w;
    lastH_ = surface_->h;
    // We draw 0x00RRGGBB; another kind of window surface gets it converted.
    direct_ = surface_->format->format == SDL_PIXELFORMAT_XRGB8888 ||
              surface_->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (!direct_ && (!staging_ || staging_->w != surface_->w || staging_->h != surface_->h)) {
      if (staging_) SDL_FreeSurface(staging_);
      staging_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (!staging_) return std::nullopt;
      // A new staging surface holds none of the earlier picture, so it must be redrawn whole even
      // if the window's surface is unchanged.
      canvas.fresh = true;
    }
    return canvas;
  }

  std::optional<host::PixelTarget> Lock() override {
    SDL_Surface* target = direct_ ? surface_ : staging_;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return std::nullopt;
    // SDL counts the pitch in bytes, PixelTarget in pixels: 2560 becomes 640.
    return host::PixelTarget{static_cast<std::uint32_t*>(target->pixels),
                             target->pitch / static_cast<int>(sizeof(std::uint32_t))};
  }

  void Send(const host::Rect& written) override {
    SDL_Surface* target = direct_ ? surface_ : staging_;
    // SDL forbids blitting from a locked surface, so the unlock comes before the blit.
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    SDL_Rect sent{written.x, written.y, written.w, written.h};
    if (!direct_) SDL_BlitSurface(staging_, &sent, surface_, &sent);
    SDL_UpdateWindowSurfaceRects(window_, &sent, 1);
  }

  const char* name() const override { return "surface"; }

 private:
  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;
  // The surface drawn last: SDL makes a new one when the window's size changes.
  SDL_Surface* last_ = nullptr;
  int lastW_ = 0, lastH_ = 0;
  bool direct_ = true;
  // Drawn here first when the window's pixels are not 32 bits wide.
  SDL_Surface* staging_ = nullptr;
};

}  // namespace

std::unique_ptr<Presenter> OpenSurfacePresenter(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return nullptr;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  // Refuses a surface that does not match the window's real pixels, such as 640x400 for 1280x800.
  if (surface->w != w || surface->h != h) return nullptr;
  return std::make_unique<SurfacePresenter>(window);
}

}  // namespace zwerk::sdl
