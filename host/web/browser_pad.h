#pragma once
// The browser's game controllers (the Gamepad API's standard mapping) named
// as the shared mapping names them (host/pad_keys.h). The page's on-screen
// buttons use the same numbers.
#include <optional>

#include "host/pad_keys.h"

namespace zwerk::web {

// The button at `index` of a pad in the standard mapping, or nullopt for one
// the game does not use.
std::optional<host::PadButton> StandardPadButton(int index);
std::optional<host::PadAxis> StandardPadAxis(int index);
// An axis's value (-1..1) on the shared scale.
int PadAxisValue(double value);

}  // namespace zwerk::web
