#pragma once
// Where the window's picture is drawn: a buffer of the window's real pixels
// (high-DPI screens included) in 0x00RRGGBB, kept between frames, of which
// only the rectangle that was written is sent to the display.
//
// Two kinds: the window's own surface, which costs least where the system
// has one (X11, Windows), and SDL's renderer with a streaming texture where
// it has not (Wayland) or where the player asks for it.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "host/frame_scaler.h"
#include "host/scaling.h"

namespace zwerk::sdl {

class Presenter {
 public:
  // The buffer's size now; `fresh` when its pixels were lost since the last
  // Send (a new size, a new buffer), so everything must be drawn again.
  struct Canvas {
    int w = 0, h = 0;
    bool fresh = false;
  };

  virtual ~Presenter() = default;
  // Follows the window's size; nothing when there is nothing to draw on.
  virtual std::optional<Canvas> Prepare() = 0;
  // The pixels to write, after a Prepare that gave a canvas; nothing if
  // they cannot be had now.
  virtual std::optional<host::PixelTarget> Lock() = 0;
  // Ends the writing and shows `written` (in the canvas' pixels).
  virtual void Send(const host::Rect& written) = 0;
  // For measurements and tests: which kind this is.
  virtual const char* name() const = 0;
};

// How the player may choose: SDL's own variable SDL_FRAMEBUFFER_ACCELERATION
// set true (or to a render driver's name) asks for the renderer.
struct Drawing {
  bool renderer = false;
  std::string driver;  // the render driver asked for; empty: the first that works
};

// Reads the player's choice, then keeps SDL from backing the window surface
// with a texture of its own: the renderer is ours to choose. Before any window.
Drawing ChooseDrawing();

// The window surface where it can be had at the window's real pixel size
// and `drawing` allows, else the renderer; throws std::runtime_error with
// SDL's reason when neither can.
std::unique_ptr<Presenter> OpenPresenter(SDL_Window* window, Drawing drawing);

}  // namespace zwerk::sdl
