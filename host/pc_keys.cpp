/*
 * Turns keys and typed text into key strings in three ways. KeyDownOf looks up keys that type no
 * character in a table of rules, CtrlLetter computes a control code, and TextKeyStrings decodes
 * UTF-8 and maps each character to its code page 437 byte. No state is kept between calls, so a
 * host may make them in any order.
 */
#include "host/pc_keys.h"

#include <array>
#include <cstdint>

#include "device/cp437.h"
#include "device/key_string.h"

namespace zwerk::host {
namespace {

enum class Gives {
  kScanCode,  // 0 and `code`, whatever the modifiers
  kChar,      // the control character `code`
  kKeypad,    // 0 and `code`, unless the system types a character for it
  kModifier,  // nothing queued, but a key went down
};

// One row of the table. What `code` means depends on `gives`: a scan code, a character, or nothing
// for a modifier.
struct KeyRule {
  PcKey key;
  Gives gives;
  unsigned char code;
};

// Scan codes of the PC keyboard for the keys that type no character.
constexpr std::array kKeyRules = {
    KeyRule{PcKey::kUp, Gives::kScanCode, 72},      KeyRule{PcKey::kDown, Gives::kScanCode, 80},
    KeyRule{PcKey::kLeft, Gives::kScanCode, 75},    KeyRule{PcKey::kRight, Gives::kScanCode, 77},
    KeyRule{PcKey::kHome, Gives::kScanCode, 71},    KeyRule{PcKey::kEnd, Gives::kScanCode, 79},
    KeyRule{PcKey::kPageUp, Gives::kScanCode, 73},  KeyRule{PcKey::kPageDown, Gives::kScanCode, 81},
    KeyRule{PcKey::kInsert, Gives::kScanCode, 82},  KeyRule{PcKey::kDelete, Gives::kScanCode, 83},
    KeyRule{PcKey::kF1, Gives::kScanCode, 59},      KeyRule{PcKey::kF2, Gives::kScanCode, 60},
    KeyRule{PcKey::kF3, Gives::kScanCode, 61},      KeyRule{PcKey::kF4, Gives::kScanCode, 62},
    KeyRule{PcKey::kF5, Gives::kScanCode, 63},      KeyRule{PcKey::kF6, Gives::kScanCode, 64},
    KeyRule{PcKey::kF7, Gives::kScanCode, 65},      KeyRule{PcKey::kF8, Gives::kScanCode, 66},
    KeyRule{PcKey::kF9, Gives::kScanCode, 67},      KeyRule{PcKey::kF10, Gives::kScanCode, 68},
    KeyRule{PcKey::kF11, Gives::kScanCode, 133},    KeyRule{PcKey::kF12, Gives::kScanCode, 134},
    KeyRule{PcKey::kEnter, Gives::kChar, '\r'},     KeyRule{PcKey::kEsc, Gives::kChar, '\x1b'},
    KeyRule{PcKey::kTab, Gives::kChar, '\t'},       KeyRule{PcKey::kBackspace, Gives::kChar, '\b'},
    KeyRule{PcKey::kPad8, Gives::kKeypad, 72},      KeyRule{PcKey::kPad2, Gives::kKeypad, 80},
    KeyRule{PcKey::kPad4, Gives::kKeypad, 75},      KeyRule{PcKey::kPad6, Gives::kKeypad, 77},
    KeyRule{PcKey::kPad7, Gives::kKeypad, 71},      KeyRule{PcKey::kPad1, Gives::kKeypad, 79},
    KeyRule{PcKey::kPad9, Gives::kKeypad, 73},      KeyRule{PcKey::kPad3, Gives::kKeypad, 81},
    KeyRule{PcKey::kPad0, Gives::kKeypad, 82},      KeyRule{PcKey::kPadPoint, Gives::kKeypad, 83},
    KeyRule{PcKey::kPad5, Gives::kKeypad, 0},  // the middle key moves nothing
    KeyRule{PcKey::kModifier, Gives::kModifier, 0},
};

// Decodes one UTF-8 sequence at `pos`; malformed bytes decode as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos++);
  // The lead byte tells how many continuation bytes follow.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // A continuation byte with no lead before it: one byte is used up, and decoding goes on at the
  // next.
  if (lead >= 0x80 && extra == 0) return U'\uFFFD';
  // The mask keeps the payload bits of the lead. For the bytes C3 A9, 0xC3 & 0x1F is 3, and the
  // loop makes it (3 << 6) | 0x29 = 0xE9.
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The byte that breaks the sequence is not consumed, since it may begin the next character.
    if (pos >= s.size() || (byte(pos) & 0xC0) != 0x80) return U'\uFFFD';
    cp = (cp << 6) | (byte(pos++) & 0x3F);
  }
  return cp;
}

std::optional<unsigned char> Cp437Code(char32_t cp) {
  // Printable ASCII has the same codes in both sets. Control characters and 0x7F fall through to
  // the search and find no match there.
  if (cp >= 0x20 && cp < 0x7F) return static_cast<unsigned char>(cp);
  // Searches the upper half backwards through the decoding table, so no second table has to be
  // kept in step with it.
  for (int code = 0x80; code <= 0xFF; ++code)
    if (Cp437ToUnicode(static_cast<std::uint8_t>(code)) == cp)
      return static_cast<unsigned char>(code);
  return std::nullopt;
}

}  // namespace

std::optional<KeyDown> KeyDownOf(PcKey key, bool repeat) {
  for (const KeyRule& rule : kKeyRules) {
    if (rule.key != key) continue;
    switch (rule.gives) {
      case Gives::kScanCode:
        return KeyDown{keys::Extended(rule.code)};
      case Gives::kChar:
        return KeyDown{std::string(1, static_cast<char>(rule.code))};
      case Gives::kKeypad:
        // Code 0 marks the middle key, which gives an empty string. The flag lets a character
        // typed by the same press take the place of either.
        return KeyDown{rule.code == 0 ? std::string{} : keys::Extended(rule.code), true};
      case Gives::kModifier:
        // Only modifiers look at `repeat`; the other keys give their string again at each repeat.
        if (repeat) return std::nullopt;
        // An empty key string, unlike nullopt, still reports that a key went down.
        return KeyDown{};
    }
  }
  return std::nullopt;
}

std::optional<KeyDown> CtrlLetter(char32_t lowercase) {
  // Capitals are turned away too, so the caller has to pass the lowercase letter.
  if (lowercase < U'a' || lowercase > U'z') return std::nullopt;
  // 'a' gives 1, 'c' gives 3 and 'z' gives 26.
  return KeyDown{std::string(1, static_cast<char>(lowercase - U'a' + 1))};
}

std::vector<std::string> TextKeyStrings(std::string_view utf8) {
  std::vector<std::string> out;
  // NextCodePoint moves `pos` on by at least one byte, even over malformed input, so the loop
  // ends.
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (std::optional<unsigned char> code = Cp437Code(NextCodePoint(utf8, pos)))
      out.emplace_back(1, static_cast<char>(*code));
  }
  return out;
}

}  // namespace zwerk::host
