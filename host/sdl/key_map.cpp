#include "host/sdl/key_map.h"

#include <array>

#include "device/cp437.h"
#include "device/key_string.h"

namespace zwerk::sdl {
namespace {

enum class Gives {
  kScanCode,  // 0 and `code`, whatever the modifiers
  kChar,      // the character `code` (a key SDL sends no text for)
  kKeypad,    // 0 and `code`, unless the system types a digit for it
  kModifier,  // nothing queued, but a key went down
};

struct KeyRule {
  SDL_Scancode key;
  Gives gives;
  unsigned char code;
};

// Scan codes of the PC keyboard for the keys that type no character.
constexpr std::array kKeyRules = {
    KeyRule{SDL_SCANCODE_UP, Gives::kScanCode, 72},
    KeyRule{SDL_SCANCODE_DOWN, Gives::kScanCode, 80},
    KeyRule{SDL_SCANCODE_LEFT, Gives::kScanCode, 75},
    KeyRule{SDL_SCANCODE_RIGHT, Gives::kScanCode, 77},
    KeyRule{SDL_SCANCODE_HOME, Gives::kScanCode, 71},
    KeyRule{SDL_SCANCODE_END, Gives::kScanCode, 79},
    KeyRule{SDL_SCANCODE_PAGEUP, Gives::kScanCode, 73},
    KeyRule{SDL_SCANCODE_PAGEDOWN, Gives::kScanCode, 81},
    KeyRule{SDL_SCANCODE_INSERT, Gives::kScanCode, 82},
    KeyRule{SDL_SCANCODE_DELETE, Gives::kScanCode, 83},
    KeyRule{SDL_SCANCODE_F1, Gives::kScanCode, 59},
    KeyRule{SDL_SCANCODE_F2, Gives::kScanCode, 60},
    KeyRule{SDL_SCANCODE_F3, Gives::kScanCode, 61},
    KeyRule{SDL_SCANCODE_F4, Gives::kScanCode, 62},
    KeyRule{SDL_SCANCODE_F5, Gives::kScanCode, 63},
    KeyRule{SDL_SCANCODE_F6, Gives::kScanCode, 64},
    KeyRule{SDL_SCANCODE_F7, Gives::kScanCode, 65},
    KeyRule{SDL_SCANCODE_F8, Gives::kScanCode, 66},
    KeyRule{SDL_SCANCODE_F9, Gives::kScanCode, 67},
    KeyRule{SDL_SCANCODE_F10, Gives::kScanCode, 68},
    KeyRule{SDL_SCANCODE_F11, Gives::kScanCode, 133},
    KeyRule{SDL_SCANCODE_F12, Gives::kScanCode, 134},
    // SDL sends no text for control characters.
    KeyRule{SDL_SCANCODE_RETURN, Gives::kChar, '\r'},
    KeyRule{SDL_SCANCODE_RETURN2, Gives::kChar, '\r'},
    KeyRule{SDL_SCANCODE_KP_ENTER, Gives::kChar, '\r'},
    KeyRule{SDL_SCANCODE_ESCAPE, Gives::kChar, '\x1b'},
    KeyRule{SDL_SCANCODE_TAB, Gives::kChar, '\t'},
    KeyRule{SDL_SCANCODE_BACKSPACE, Gives::kChar, '\b'},
    // SDL reports the keypad by position whatever Num Lock says.
    KeyRule{SDL_SCANCODE_KP_8, Gives::kKeypad, 72},
    KeyRule{SDL_SCANCODE_KP_2, Gives::kKeypad, 80},
    KeyRule{SDL_SCANCODE_KP_4, Gives::kKeypad, 75},
    KeyRule{SDL_SCANCODE_KP_6, Gives::kKeypad, 77},
    KeyRule{SDL_SCANCODE_KP_7, Gives::kKeypad, 71},
    KeyRule{SDL_SCANCODE_KP_1, Gives::kKeypad, 79},
    KeyRule{SDL_SCANCODE_KP_9, Gives::kKeypad, 73},
    KeyRule{SDL_SCANCODE_KP_3, Gives::kKeypad, 81},
    KeyRule{SDL_SCANCODE_KP_0, Gives::kKeypad, 82},
    KeyRule{SDL_SCANCODE_KP_PERIOD, Gives::kKeypad, 83},
    KeyRule{SDL_SCANCODE_KP_5, Gives::kKeypad, 0},  // the middle key moves nothing
    KeyRule{SDL_SCANCODE_LSHIFT, Gives::kModifier, 0},
    KeyRule{SDL_SCANCODE_RSHIFT, Gives::kModifier, 0},
    KeyRule{SDL_SCANCODE_LCTRL, Gives::kModifier, 0},
    KeyRule{SDL_SCANCODE_RCTRL, Gives::kModifier, 0},
    KeyRule{SDL_SCANCODE_LALT, Gives::kModifier, 0},
    KeyRule{SDL_SCANCODE_RALT, Gives::kModifier, 0},
    KeyRule{SDL_SCANCODE_LGUI, Gives::kModifier, 0},
    KeyRule{SDL_SCANCODE_RGUI, Gives::kModifier, 0},
    KeyRule{SDL_SCANCODE_MODE, Gives::kModifier, 0},
    KeyRule{SDL_SCANCODE_CAPSLOCK, Gives::kModifier, 0},
    KeyRule{SDL_SCANCODE_NUMLOCKCLEAR, Gives::kModifier, 0},
    KeyRule{SDL_SCANCODE_SCROLLLOCK, Gives::kModifier, 0},
};

const KeyRule* FindRule(SDL_Scancode key) {
  for (const KeyRule& rule : kKeyRules)
    if (rule.key == key) return &rule;
  return nullptr;
}

// Decodes one UTF-8 sequence at `pos`; malformed bytes decode as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos++);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (lead >= 0x80 && extra == 0) return U'\uFFFD';
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    if (pos >= s.size() || (byte(pos) & 0xC0) != 0x80) return U'\uFFFD';
    cp = (cp << 6) | (byte(pos++) & 0x3F);
  }
  return cp;
}

std::optional<unsigned char> Cp437Code(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<unsigned char>(cp);
  for (int code = 0x80; code <= 0xFF; ++code)
    if (Cp437ToUnicode(static_cast<std::uint8_t>(code)) == cp)
      return static_cast<unsigned char>(code);
  return std::nullopt;
}

}  // namespace

std::optional<KeyDown> KeyDownString(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers,
                                     bool repeat) {
  if (const KeyRule* rule = FindRule(scancode)) {
    switch (rule->gives) {
      case Gives::kScanCode:
        return KeyDown{keys::Extended(rule->code)};
      case Gives::kChar:
        return KeyDown{std::string(1, static_cast<char>(rule->code))};
      case Gives::kKeypad:
        return KeyDown{rule->code == 0 ? std::string{} : keys::Extended(rule->code), true};
      case Gives::kModifier:
        // A held modifier is one press, however long the system repeats it.
        if (repeat) return std::nullopt;
        return KeyDown{};
    }
  }
  // Ctrl with a letter types its control code; SDL sends no text for it.
  const bool ctrlOnly = (modifiers & KMOD_CTRL) != 0 && (modifiers & (KMOD_ALT | KMOD_GUI)) == 0;
  if (ctrlOnly && keycode >= SDLK_a && keycode <= SDLK_z)
    return KeyDown{std::string(1, static_cast<char>(keycode - SDLK_a + 1))};
  return std::nullopt;
}

std::vector<std::string> TextKeyStrings(std::string_view utf8) {
  std::vector<std::string> out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (std::optional<unsigned char> code = Cp437Code(NextCodePoint(utf8, pos)))
      out.emplace_back(1, static_cast<char>(*code));
  }
  return out;
}

}  // namespace zwerk::sdl
