// The PC keyboard made from a browser's key events.
#include "host/web/browser_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "device/key_string.h"

namespace zwerk::web {
namespace {

// One browser event and the answer it must give. There are two ways to give no character, and they
// must not be mixed up: an empty string still ends a timed wait, while nullopt means the event
// counts for nothing.
struct KeyCase {
  // Printed on failure, as the loop over the table has no other label for a case.
  const char* what;
  BrowserKeyDown event;
  std::optional<std::string> want;  // nullopt: the key gives nothing
};

// The first text is the browser's code for the physical key, the second what that key means under
// the user's layout and locks. The helpers below add flags by position, in the order Ctrl, Alt,
// system key, repeat, so they depend on the order of the members in BrowserKeyDown.
BrowserKeyDown Key(const char* code, const char* key) { return {code, key}; }
BrowserKeyDown Ctrl(const char* code, const char* key) { return {code, key, true}; }
BrowserKeyDown Alt(const char* code, const char* key) { return {code, key, false, true}; }
BrowserKeyDown Meta(const char* code, const char* key) { return {code, key, false, false, true}; }
// Sets the repeat flag, which browsers put on the further key-down events they send while a key
// stays down.
BrowserKeyDown Held(const char* code, const char* key) {
  return {code, key, false, false, false, true};
}
// An empty string inside the optional, so it does not compare equal to kNothing. Caps Lock, Num
// Lock and keypad 5 without Num Lock give it too.
const std::string kModifierAlone;  // queues nothing, ends a timed wait
constexpr std::nullopt_t kNothing = std::nullopt;

// Typed characters follow the key text, not the position: KeyQ that types "a" gives "a". They
// arrive as UTF-8 and leave as code page 437, so the two bytes of é become the one byte 0x82, and
// the euro sign, which that page lacks, gives nothing. Ctrl with a letter gives the letter's place
// in the alphabet, with or without Shift: C is 3 and R is 18, or 0x12.
const KeyCase kKeyCases[] = {
    {"Up arrow", Key("ArrowUp", "ArrowUp"), keys::kUp},
    {"Down arrow", Key("ArrowDown", "ArrowDown"), keys::kDown},
    {"Left arrow", Key("ArrowLeft", "ArrowLeft"), keys::kLeft},
    {"Right arrow", Key("ArrowRight", "ArrowRight"), keys::kRight},
    {"Up with Ctrl", Ctrl("ArrowUp", "ArrowUp"), keys::kUp},
    {"Home", Key("Home", "Home"), keys::Extended(71)},
    {"Page Down", Key("PageDown", "PageDown"), keys::Extended(81)},
    {"Delete", Key("Delete", "Delete"), keys::Extended(83)},
    {"F1", Key("F1", "F1"), keys::Extended(59)},
    {"F5, which also reloads the page", Key("F5", "F5"), keys::Extended(63)},
    {"F12", Key("F12", "F12"), keys::Extended(134)},
    {"Enter", Key("Enter", "Enter"), keys::kEnter},
    {"keypad Enter", Key("NumpadEnter", "Enter"), keys::kEnter},
    {"Esc", Key("Escape", "Escape"), keys::kEsc},
    {"Tab", Key("Tab", "Tab"), "\t"},
    {"Backspace", Key("Backspace", "Backspace"), "\b"},
    {"Space", Key("Space", " "), keys::kSpace},
    {"letter", Key("KeyA", "a"), "a"},
    {"letter with Shift or Caps Lock", Key("KeyA", "A"), "A"},
    {"letter of another layout", Key("KeyQ", "a"), "a"},
    {"digit", Key("Digit8", "8"), "8"},
    {"character outside ASCII", Key("Semicolon", "\xC3\xA9"), "\x82"},           // é
    {"character outside code page 437", Key("KeyE", "\xE2\x82\xAC"), kNothing},  // €
    {"dead key", Key("BracketLeft", "Dead"), kNothing},
    // The keypad follows Num Lock, which the browser has already applied.
    {"keypad 8, Num Lock off", Key("Numpad8", "ArrowUp"), keys::kUp},
    {"keypad 8, Num Lock on", Key("Numpad8", "8"), "8"},
    {"keypad 2, Num Lock off", Key("Numpad2", "ArrowDown"), keys::kDown},
    {"keypad 4, Num Lock off", Key("Numpad4", "ArrowLeft"), keys::kLeft},
    {"keypad 6, Num Lock off", Key("Numpad6", "ArrowRight"), keys::kRight},
    {"keypad 7 is Home", Key("Numpad7", "Home"), keys::Extended(71)},
    {"keypad 0 is Insert", Key("Numpad0", "Insert"), keys::Extended(82)},
    {"keypad point is Delete", Key("NumpadDecimal", "Delete"), keys::Extended(83)},
    {"keypad 5 moves nothing", Key("Numpad5", "Clear"), kModifierAlone},
    {"keypad plus types", Key("NumpadAdd", "+"), "+"},
    {"Ctrl+C", Ctrl("KeyC", "c"), "\x03"},
    {"Ctrl+Shift+R", Ctrl("KeyR", "R"), "\x12"},
    {"Ctrl with a digit", Ctrl("Digit1", "1"), kNothing},
    {"Alt with a letter", Alt("KeyF", "f"), kNothing},
    {"system key with a letter", Meta("KeyR", "r"), kNothing},
    {"Shift alone", Key("ShiftLeft", "Shift"), kModifierAlone},
    {"Right Ctrl alone", Key("ControlRight", "Control"), kModifierAlone},
    {"Alt Gr alone", Key("AltRight", "AltGraph"), kModifierAlone},
    {"system key alone", Key("MetaLeft", "Meta"), kModifierAlone},
    {"Caps Lock", Key("CapsLock", "CapsLock"), kModifierAlone},
    {"Num Lock", Key("NumLock", "NumLock"), kModifierAlone},
    {"held Shift is one press", Held("ShiftLeft", "Shift"), kNothing},
    {"held arrow repeats", Held("ArrowRight", "ArrowRight"), keys::kRight},
    {"key the old keyboard lacked", Key("AudioVolumeUp", "AudioVolumeUp"), kNothing},
    {"context menu key", Key("ContextMenu", "ContextMenu"), kNothing},
};

// KeyStringOf gets each event with no press before it, so a held arrow gives its string here.
// Refusing the repeat of a key not known to be down is left to BrowserKeyboard, tested below.
TEST(BrowserKeysTest, KeyDownGivesThePcKeyString) {
  for (const KeyCase& c : kKeyCases) EXPECT_EQ(KeyStringOf(c.event), c.want) << c.what;
}

TEST(BrowserKeysTest, HeldKeyRepeatsUntilThePageLosesTheKeyboard) {
  BrowserKeyboard keyboard;
  EXPECT_EQ(keyboard.KeyDown(Key("ArrowRight", "ArrowRight")), keys::kRight);
  EXPECT_EQ(keyboard.KeyDown(Held("ArrowRight", "ArrowRight")), keys::kRight);
  // A page without the keyboard is not told when a key is released, so the keys held until now
  // have to be forgotten.
  keyboard.Blur();
  EXPECT_EQ(keyboard.KeyDown(Held("ArrowRight", "ArrowRight")), kNothing)
      << "held from before the page lost the keyboard";
  // A press without the repeat flag makes the key known again, and the repeat after it counts once
  // more.
  EXPECT_EQ(keyboard.KeyDown(Key("ArrowRight", "ArrowRight")), keys::kRight) << "pressed again";
  EXPECT_EQ(keyboard.KeyDown(Held("ArrowRight", "ArrowRight")), keys::kRight);
}

// Two keys are down at once, to show that they are remembered one by one and that releasing one
// does not clear the other.
TEST(BrowserKeysTest, ReleasedKeyNoLongerRepeats) {
  BrowserKeyboard keyboard;
  EXPECT_EQ(keyboard.KeyDown(Key("ArrowUp", "ArrowUp")), keys::kUp);
  EXPECT_EQ(keyboard.KeyDown(Key("KeyA", "a")), "a");
  keyboard.KeyUp("ArrowUp");
  // A repeat that still arrives after the release gives nothing, or the game would go on moving
  // with no key down.
  EXPECT_EQ(keyboard.KeyDown(Held("ArrowUp", "ArrowUp")), kNothing);
  EXPECT_EQ(keyboard.KeyDown(Held("KeyA", "a")), "a") << "another key still held";
}

}  // namespace
}  // namespace zwerk::web
