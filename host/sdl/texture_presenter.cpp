/*
 * Pixels are written to a buffer in memory, copied from there to a texture, and shown by SDL's
 * renderer. Prepare has to succeed before Lock and Send, since it makes the buffer and the texture
 * and remakes both when the window's output size changes. Lock then lends out the buffer, and Send
 * uploads the written part and presents.
 */
#include "host/sdl/texture_presenter.h"

#include <stdexcept>
#include <vector>

namespace zwerk::sdl {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// Gives -1 both for an empty name and for one not found. The constructor tells them apart, because
// SDL takes -1 as leave to choose a driver itself.
int DriverIndex(const std::string& driver) {
  for (int i = 0; !driver.empty() && i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && driver == info.name) return i;
  }
  return -1;
}

class TexturePresenter final : public Presenter {
 public:
  TexturePresenter(SDL_Window* window, const std::string& driver) {
    const int index = DriverIndex(driver);
    if (!driver.empty() && index < 0) throw std::runtime_error("no render driver called " + driver);
    // No SDL_RENDERER_PRESENTVSYNC: the game's clock says when to show.
    renderer_ = SDL_CreateRenderer(window, index, 0);
    if (!renderer_) Fail("cannot draw in the window");
  }
  ~TexturePresenter() override {
    // The texture belongs to the renderer, so it has to go first.
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }
  TexturePresenter(const TexturePresenter&) = delete;
  TexturePresenter& operator=(const TexturePresenter&) = delete;

  std::optional<Canvas> Prepare() override {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return std::nullopt;
    if (texture_ && w == width_ && h == height_) return Canvas{w, h, false};
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    // The texture is null after a failure, so the next Prepare tries again even at an unchanged
    // size.
    if (!texture_) return std::nullopt;
    // One texture pixel to one window pixel: nothing to smooth.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    width_ = w;
    height_ = h;
    pixels_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    return Canvas{w, h, true};
  }

  std::optional<host::PixelTarget> Lock() override {
    return host::PixelTarget{pixels_.data(), width_};
  }

  void Send(const host::Rect& written) override {
    // An empty rectangle uploads nothing, but the picture is still presented.
    if (written.w > 0 && written.h > 0) {
      const SDL_Rect rect{written.x, written.y, written.w, written.h};
      // Rows lie width_ pixels apart: at width 640, a rectangle at x 10, y 2 starts at pixel 2 *
      // 640 + 10 = 1290, and the pitch is 2560 bytes however narrow the rectangle.
      const std::uint32_t* first =
          pixels_.data() + static_cast<std::ptrdiff_t>(written.y) * width_ + written.x;
      SDL_UpdateTexture(texture_, &rect, first, width_ * static_cast<int>(sizeof(std::uint32_t)));
    }
    // The display's buffer is not kept between presents: the whole texture
    // is drawn each time, which the GPU does at little cost.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  const char* name() const override { return "renderer"; }

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;  // the texture's pixels, kept to update a part of it
};

}  // namespace

std::unique_ptr<Presenter> OpenTexturePresenter(SDL_Window* window, const std::string& driver) {
  return std::make_unique<TexturePresenter>(window, driver);
}

}  // namespace zwerk::sdl
