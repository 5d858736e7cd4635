#pragma once
// How the player asked for the window to be shown, on the command line or in
// the settings file, as plain values for the hosts that show the picture
// (host/scaling.h). A field left empty leaves the host's own choice.
#include <optional>

namespace zwerk::settings {

// The shape of the picture: the old monitor's 4:3, where each pixel was 1.2
// times as tall as wide (320x200 filling a 4:3 screen), or square pixels
// (16:10).
enum class Aspect { kFourThree, kSquare };

// How an output larger than the whole factors is used: the largest
// rectangle of the shape (whole factors, then sharp scaling the rest of the
// way), or whole factors only, black around, for pixel-exact blocks. In 4:3
// where whole 5x6 pixels do not fit, whole factors keep every row the same
// height and sharp-scale only the width to the shape.
enum class Scaling { kFill, kWholeFactors };

struct WindowOptions {
  static constexpr int kMaxScale = 16;

  std::optional<bool> fullscreen;  // --fullscreen or --window, the later one wins
  std::optional<int> scale;        // a whole factor, 1..kMaxScale
  std::optional<Aspect> aspect;
  std::optional<Scaling> scaling;

  bool operator==(const WindowOptions&) const = default;
};

}  // namespace zwerk::settings
