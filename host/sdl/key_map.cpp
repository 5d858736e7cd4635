/*
 * Translates SDL key-down events into the key strings of the old keyboard. KeyDownString looks
 * first in a table of keys that type nothing, then for Ctrl with a letter, and leaves the rest to
 * SDL's text events. The table goes by scancode, the key's position, while letters go by keycode,
 * which follows the layout. SdlHost asks here only after its window commands and the player's own
 * key bindings had their turn.
 */
#include "host/sdl/key_map.h"

#include <array>

namespace zwerk::sdl {
namespace {

using host::PcKey;

// Several SDL keys may share one PcKey, as the three Enter keys and the modifiers do, but each
// scancode should appear once, since the first match wins.
struct KeyName {
  SDL_Scancode sdl;
  PcKey pc;
};

// SDL's keys that type no character (SDL sends no text for control
// characters either). SDL reports the keypad by position whatever Num Lock says.
constexpr std::array kKeys = {
    KeyName{SDL_SCANCODE_UP, PcKey::kUp},
    KeyName{SDL_SCANCODE_DOWN, PcKey::kDown},
    KeyName{SDL_SCANCODE_LEFT, PcKey::kLeft},
    KeyName{SDL_SCANCODE_RIGHT, PcKey::kRight},
    KeyName{SDL_SCANCODE_HOME, PcKey::kHome},
    KeyName{SDL_SCANCODE_END, PcKey::kEnd},
    KeyName{SDL_SCANCODE_PAGEUP, PcKey::kPageUp},
    KeyName{SDL_SCANCODE_PAGEDOWN, PcKey::kPageDown},
    KeyName{SDL_SCANCODE_INSERT, PcKey::kInsert},
    KeyName{SDL_SCANCODE_DELETE, PcKey::kDelete},
    KeyName{SDL_SCANCODE_F1, PcKey::kF1},
    KeyName{SDL_SCANCODE_F2, PcKey::kF2},
    KeyName{SDL_SCANCODE_F3, PcKey::kF3},
    KeyName{SDL_SCANCODE_F4, PcKey::kF4},
    KeyName{SDL_SCANCODE_F5, PcKey::kF5},
    KeyName{SDL_SCANCODE_F6, PcKey::kF6},
    KeyName{SDL_SCANCODE_F7, PcKey::kF7},
    KeyName{SDL_SCANCODE_F8, PcKey::kF8},
    KeyName{SDL_SCANCODE_F9, PcKey::kF9},
    KeyName{SDL_SCANCODE_F10, PcKey::kF10},
    KeyName{SDL_SCANCODE_F11, PcKey::kF11},
    KeyName{SDL_SCANCODE_F12, PcKey::kF12},
    KeyName{SDL_SCANCODE_RETURN, PcKey::kEnter},
    KeyName{SDL_SCANCODE_RETURN2, PcKey::kEnter},
    KeyName{SDL_SCANCODE_KP_ENTER, PcKey::kEnter},
    KeyName{SDL_SCANCODE_ESCAPE, PcKey::kEsc},
    KeyName{SDL_SCANCODE_TAB, PcKey::kTab},
    KeyName{SDL_SCANCODE_BACKSPACE, PcKey::kBackspace},
    KeyName{SDL_SCANCODE_KP_8, PcKey::kPad8},
    KeyName{SDL_SCANCODE_KP_2, PcKey::kPad2},
    KeyName{SDL_SCANCODE_KP_4, PcKey::kPad4},
    KeyName{SDL_SCANCODE_KP_6, PcKey::kPad6},
    KeyName{SDL_SCANCODE_KP_7, PcKey::kPad7},
    KeyName{SDL_SCANCODE_KP_1, PcKey::kPad1},
    KeyName{SDL_SCANCODE_KP_9, PcKey::kPad9},
    KeyName{SDL_SCANCODE_KP_3, PcKey::kPad3},
    KeyName{SDL_SCANCODE_KP_0, PcKey::kPad0},
    KeyName{SDL_SCANCODE_KP_PERIOD, PcKey::kPadPoint},
    KeyName{SDL_SCANCODE_KP_5, PcKey::kPad5},
    KeyName{SDL_SCANCODE_LSHIFT, PcKey::kModifier},
    KeyName{SDL_SCANCODE_RSHIFT, PcKey::kModifier},
    KeyName{SDL_SCANCODE_LCTRL, PcKey::kModifier},
    KeyName{SDL_SCANCODE_RCTRL, PcKey::kModifier},
    KeyName{SDL_SCANCODE_LALT, PcKey::kModifier},
    KeyName{SDL_SCANCODE_RALT, PcKey::kModifier},
    KeyName{SDL_SCANCODE_LGUI, PcKey::kModifier},
    KeyName{SDL_SCANCODE_RGUI, PcKey::kModifier},
    KeyName{SDL_SCANCODE_MODE, PcKey::kModifier},
    KeyName{SDL_SCANCODE_CAPSLOCK, PcKey::kModifier},
    KeyName{SDL_SCANCODE_NUMLOCKCLEAR, PcKey::kModifier},
    KeyName{SDL_SCANCODE_SCROLLLOCK, PcKey::kModifier},
};

}  // namespace

std::optional<KeyDown> KeyDownString(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers,
                                     bool repeat) {
  // Searched before the Ctrl test, so Ctrl with Enter or Tab gives what the table says. The repeat
  // flag goes along because a held modifier must not report again.
  for (const KeyName& key : kKeys)
    if (key.sdl == scancode) return host::KeyDownOf(key.pc, repeat);
  // Ctrl with a letter types its control code; SDL sends no text for it.
  const bool ctrlOnly = (modifiers & KMOD_CTRL) != 0 && (modifiers & (KMOD_ALT | KMOD_GUI)) == 0;
  // SDL's letter keycodes are the lower-case ASCII codes whatever Shift says, so Ctrl+C arrives as
  // 99 and passes. Alt rules the letter out because AltGr can arrive as Ctrl with Alt, and its
  // character then comes as text. Repeats are not filtered here, so a held Ctrl+letter gives its
  // code each time.
  if (ctrlOnly && keycode >= SDLK_a && keycode <= SDLK_z)
    return host::CtrlLetter(static_cast<char32_t>(keycode));
  return std::nullopt;
}

}  // namespace zwerk::sdl
