#pragma once
// The game's window: the 320x200 frame scaled up (whole factors, or sharp
// scaling where they do not fit the shape) on the window's real pixels, in
// the colours of its palette, drawn in software and handed to a presenter
// (host/sdl/presenter.h). Only the rectangle that changed is converted and
// sent to the display; a palette change, an expose or a new size redraws the
// whole window. Knows nothing of timing or keys.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "device/frame.h"
#include "host/frame_scaler.h"
#include "host/scaling.h"
#include "host/sdl/presenter.h"

namespace zwerk::sdl {

class SdlScreen {
 public:
  // Opens the window, `scale` times the frame's width in real pixels (0: the
  // largest that fits the desktop), or at `saved` where it fits, and then
  // maximised where asked; throws std::runtime_error with SDL's reason if
  // it cannot.
  SdlScreen(const char* title, settings::Aspect aspect, int scale, bool fullscreen,
            settings::Scaling fill = settings::Scaling::kFill, std::optional<host::Rect> saved = {},
            bool maximised = false);
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Shows what changed since the last call; false when nothing had.
  bool Show(const Frame& frame);
  // The window's contents are lost or the wrong size: the next Show draws all.
  void Invalidate() { whole_ = true; }
  // The window's icon: kWindowIconBytes of RGBA (host/window_icon.h).
  void SetIcon(std::vector<std::uint8_t> rgba);
  // Desktop fullscreen (no change of video mode) or back to the window.
  void ToggleFullscreen();
  // At each window event until it is done: once the window manager has
  // framed the window and told its frame's size, the window is resized and
  // moved once so that the frame fits the usable area.
  void FitFrame();
  // At each window event: where the window is, so that its place before
  // it was maximised is known.
  void Track();
  // Where the window is as a window (while fullscreen: where it was; while
  // maximised: where it was before), and whether it is fullscreen or
  // maximised, to open it there again.
  host::Rect windowed() const;
  bool fullscreen() const;
  bool maximised() const;
  SDL_Window* window() const { return window_; }
  // Which presenter draws: "surface" or "renderer".
  const char* drawing() const { return presenter_->name(); }

 private:
  SDL_Window* window_ = nullptr;
  settings::Aspect aspect_;
  settings::Scaling fill_;
  int scale_;
  host::Rect asked_;  // where the window was asked for, before the frame was known
  bool fitted_ = false;
  bool saidCut_ = false;  // --scale was cut to fit, and the player told
  host::Rect windowed_;   // the window's place before it went fullscreen
  // The window's last two places and sizes while neither maximised nor
  // fullscreen, since the window manager may tell the maximised size
  // before it tells the window is maximised; and the one before maximising.
  SDL_Point place_{}, placeBefore_{}, size_{}, sizeBefore_{};
  bool wasMaximised_ = false;
  bool maximiseWhenFitted_ = false;
  host::Rect restored_;
  // What the window shows now, to find what changed.
  Frame shown_;
  bool whole_ = true;
  std::array<std::uint32_t, 256> colours_{};  // 0x00RRGGBB
  host::Placement placed_{{-1, -1, 0, 0}};
  std::optional<host::SharpScaler> sharp_;  // when whole factors alone do not fit
  std::unique_ptr<Presenter> presenter_;
};

}  // namespace zwerk::sdl
