#pragma once
// How the player asked for the window to be shown, as plain values for the
// window host. A field left empty leaves the host's own choice.
#include <optional>

namespace zwerk::launch {

enum class PixelAspect {
  kFourThree,  // the old monitor's shape: 320x200 filling a 4:3 screen
  kSquare,     // square pixels: 16:10
};

// How a large window or a full screen is used.
enum class Scaling {
  kFill,          // the largest picture of its shape, sharp-scaled
  kWholeFactors,  // whole factors only: every frame pixel a block of equal size
};

struct WindowOptions {
  static constexpr int kMaxScale = 16;

  std::optional<bool> fullscreen;  // --fullscreen or --window, the later one wins
  std::optional<int> scale;        // a whole factor, 1..kMaxScale
  std::optional<PixelAspect> aspect;
  std::optional<Scaling> scaling;

  bool operator==(const WindowOptions&) const = default;
};

}  // namespace zwerk::launch
