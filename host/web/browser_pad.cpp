/*
 * Translates the numbers a browser gives a controller's buttons and axes into the host's own names
 * and range, by lookups that keep no state.
 */
#include "host/web/browser_pad.h"

#include <algorithm>
#include <cmath>

namespace zwerk::web {
namespace {

using host::PadButton;

struct StandardButton {
  int index;
  PadButton button;
};
// A (the bottom face button), B (right), X (left), Y (top), Start, the d-pad.
constexpr StandardButton kButtons[] = {
    {0, PadButton::kA},     {1, PadButton::kB},     {2, PadButton::kX},
    {3, PadButton::kY},     {9, PadButton::kStart}, {12, PadButton::kUp},
    {13, PadButton::kDown}, {14, PadButton::kLeft}, {15, PadButton::kRight},
};

}  // namespace

std::optional<host::PadButton> StandardPadButton(int index) {
  for (const StandardButton& b : kButtons)
    if (b.index == index) return b.button;
  return std::nullopt;
}

// Axes past the first two give nothing.
std::optional<host::PadAxis> StandardPadAxis(int index) {
  if (index == 0) return host::PadAxis::kLeftX;
  if (index == 1) return host::PadAxis::kLeftY;
  return std::nullopt;
}

int PadAxisValue(double value) {
  // Tested before the clamp, which would let NaN through and turn infinity into full tilt; both
  // count as centred.
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -1.0, 1.0) * host::kPadAxisMax));
}

}  // namespace zwerk::web
