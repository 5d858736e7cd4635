#pragma once
// The PC keyboard as the old system delivered it, made from SDL key events:
// characters come from SDL's text events (so Shift, Caps Lock and the layout
// apply), keys that type nothing from key-down events.
#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zwerk::sdl {

// What one key going down gives by itself.
struct KeyDown {
  std::string keyString;  // empty: a modifier or lock key alone
  // A keypad key gives its cursor key string unless the system also sends
  // text for it (Num Lock on, or Shift with Num Lock off): then the text is
  // the key. The system knows the lock state better than a key event does.
  bool textReplaces = false;
  bool operator==(const KeyDown&) const = default;
};

// nullopt when the key-down gives nothing: a character key (its character
// follows as text), a key the old keyboard did not have, or a held modifier
// repeating. Otherwise one control character, 0 and a scan code, or empty
// for a modifier or lock key alone (it queues nothing but ends a timed wait).
std::optional<KeyDown> KeyDownString(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers,
                                     bool repeat);

// The key strings of typed text (UTF-8): one code page 437 byte per
// character; characters outside code page 437 give nothing.
std::vector<std::string> TextKeyStrings(std::string_view utf8);

}  // namespace zwerk::sdl
