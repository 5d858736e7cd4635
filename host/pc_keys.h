#pragma once
// The PC keyboard as the old system delivered it, for every host that reads a
// real keyboard: what each key that types no character gives going down, and
// the code page 437 bytes of typed text. A host maps its own key codes onto
// PcKey; none of its types appear here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zwerk::host {

enum class PcKey {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kEnter,
  kEsc,
  kTab,
  kBackspace,
  // The keypad's cursor keys (Num Lock off), by the digit printed on them.
  kPad8,
  kPad2,
  kPad4,
  kPad6,
  kPad7,
  kPad1,
  kPad9,
  kPad3,
  kPad0,
  kPadPoint,
  kPad5,
  // Shift, Ctrl, Alt, the system keys and the locks.
  kModifier,
};

// What one key going down gives by itself.
struct KeyDown {
  std::string keyString;  // empty: a modifier or lock key alone
  // A keypad key gives its cursor key string unless the system also types a
  // character for it (Num Lock on, or Shift with Num Lock off): then that
  // character is the key.
  bool textReplaces = false;
  bool operator==(const KeyDown&) const = default;
};

// One control character, 0 and a scan code, or empty for a modifier or lock
// key alone (it queues nothing but ends a timed wait). nullopt for a held
// modifier repeating: it is one press however long it is held.
std::optional<KeyDown> KeyDownOf(PcKey key, bool repeat);

// Ctrl with a letter types its control code; nullopt for anything but a..z.
std::optional<KeyDown> CtrlLetter(char32_t lowercase);

// The key strings of typed text (UTF-8): one code page 437 byte per
// character; characters outside code page 437 give nothing.
std::vector<std::string> TextKeyStrings(std::string_view utf8);

}  // namespace zwerk::host
