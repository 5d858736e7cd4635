#include "host/web/browser_keys.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace zwerk::web {
namespace {

using host::PcKey;

struct KeyName {
  std::string_view code;
  PcKey pc;
};

// The browser's names of the keys that type no character. The keypad comes
// apart below: its meaning follows Num Lock.
constexpr std::array kKeys = {
    KeyName{"ArrowUp", PcKey::kUp},
    KeyName{"ArrowDown", PcKey::kDown},
    KeyName{"ArrowLeft", PcKey::kLeft},
    KeyName{"ArrowRight", PcKey::kRight},
    KeyName{"Home", PcKey::kHome},
    KeyName{"End", PcKey::kEnd},
    KeyName{"PageUp", PcKey::kPageUp},
    KeyName{"PageDown", PcKey::kPageDown},
    KeyName{"Insert", PcKey::kInsert},
    KeyName{"Delete", PcKey::kDelete},
    KeyName{"F1", PcKey::kF1},
    KeyName{"F2", PcKey::kF2},
    KeyName{"F3", PcKey::kF3},
    KeyName{"F4", PcKey::kF4},
    KeyName{"F5", PcKey::kF5},
    KeyName{"F6", PcKey::kF6},
    KeyName{"F7", PcKey::kF7},
    KeyName{"F8", PcKey::kF8},
    KeyName{"F9", PcKey::kF9},
    KeyName{"F10", PcKey::kF10},
    KeyName{"F11", PcKey::kF11},
    KeyName{"F12", PcKey::kF12},
    KeyName{"Enter", PcKey::kEnter},
    KeyName{"NumpadEnter", PcKey::kEnter},
    KeyName{"Escape", PcKey::kEsc},
    KeyName{"Tab", PcKey::kTab},
    KeyName{"Backspace", PcKey::kBackspace},
    KeyName{"ShiftLeft", PcKey::kModifier},
    KeyName{"ShiftRight", PcKey::kModifier},
    KeyName{"ControlLeft", PcKey::kModifier},
    KeyName{"ControlRight", PcKey::kModifier},
    KeyName{"AltLeft", PcKey::kModifier},
    KeyName{"AltRight", PcKey::kModifier},
    KeyName{"MetaLeft", PcKey::kModifier},
    KeyName{"MetaRight", PcKey::kModifier},
    KeyName{"OSLeft", PcKey::kModifier},
    KeyName{"OSRight", PcKey::kModifier},
    KeyName{"CapsLock", PcKey::kModifier},
    KeyName{"NumLock", PcKey::kModifier},
    KeyName{"ScrollLock", PcKey::kModifier},
};

constexpr std::array kKeypad = {
    KeyName{"Numpad8", PcKey::kPad8}, KeyName{"Numpad2", PcKey::kPad2},
    KeyName{"Numpad4", PcKey::kPad4}, KeyName{"Numpad6", PcKey::kPad6},
    KeyName{"Numpad7", PcKey::kPad7}, KeyName{"Numpad1", PcKey::kPad1},
    KeyName{"Numpad9", PcKey::kPad9}, KeyName{"Numpad3", PcKey::kPad3},
    KeyName{"Numpad0", PcKey::kPad0}, KeyName{"NumpadDecimal", PcKey::kPadPoint},
    KeyName{"Numpad5", PcKey::kPad5},
};

template <std::size_t N>
std::optional<PcKey> Find(const std::array<KeyName, N>& table, std::string_view code) {
  for (const KeyName& k : table)
    if (k.code == code) return k.pc;
  return std::nullopt;
}

// The one character `key` types, or nothing when it names a key ("Shift",
// "Dead", "Unidentified") or types a character outside code page 437.
std::optional<std::string> TypedCharacter(std::string_view key) {
  const auto characters = std::count_if(key.begin(), key.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
  });
  if (characters != 1) return std::nullopt;
  std::vector<std::string> typed = host::TextKeyStrings(key);
  if (typed.empty()) return std::nullopt;
  return std::move(typed.front());
}

std::optional<std::string> StringOf(const std::optional<host::KeyDown>& down) {
  if (!down) return std::nullopt;
  return down->keyString;
}

}  // namespace

std::optional<std::string> KeyStringOf(const BrowserKeyDown& event) {
  if (std::optional<PcKey> key = Find(kKeys, event.code))
    return StringOf(host::KeyDownOf(*key, event.repeat));
  if (std::optional<PcKey> pad = Find(kKeypad, event.code)) {
    // With Num Lock on (or Shift with it off) the key types its character.
    if (std::optional<std::string> typed = TypedCharacter(event.key)) return typed;
    return StringOf(host::KeyDownOf(*pad, event.repeat));
  }
  // Alt and the system key make shortcuts of the browser or the desktop.
  if (event.alt || event.meta) return std::nullopt;
  std::optional<std::string> typed = TypedCharacter(event.key);
  if (event.ctrl) {
    if (!typed || typed->size() != 1) return std::nullopt;
    const char c = (*typed)[0];
    return StringOf(
        host::CtrlLetter(static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)));
  }
  return typed;
}

std::optional<std::string> BrowserKeyboard::KeyDown(const BrowserKeyDown& event) {
  if (event.repeat) {
    // A repeat of a key pressed before the page lost the keyboard.
    if (held_.find(event.code) == held_.end()) return std::nullopt;
  } else {
    held_.insert(event.code);
  }
  return KeyStringOf(event);
}

void BrowserKeyboard::KeyUp(std::string_view code) {
  if (auto it = held_.find(code); it != held_.end()) held_.erase(it);
}

}  // namespace zwerk::web
