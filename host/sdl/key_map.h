#pragma once
// The PC keyboard as the old system delivered it, made from SDL key events:
// characters come from SDL's text events (so Shift, Caps Lock and the layout
// apply), keys that type nothing from key-down events.
#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/pc_keys.h"

namespace zwerk::sdl {

using host::KeyDown;

// nullopt when the key-down gives nothing: a character key (its character
// follows as text), a key the old keyboard did not have, or a held modifier
// repeating. Otherwise one control character, 0 and a scan code, or empty
// for a modifier or lock key alone (it queues nothing but ends a timed wait).
std::optional<KeyDown> KeyDownString(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers,
                                     bool repeat);

// The key strings of typed text, as on every host.
using host::TextKeyStrings;

}  // namespace zwerk::sdl
