// The PC keyboard made from SDL's key and text events.
#include "host/sdl/key_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "device/key_string.h"

namespace zwerk::sdl {
namespace {

// Checks the two halves of keyboard input against tables: KeyDownString for key-down events and
// TextKeyStrings for the text events that follow some of them. Each typed character must come from
// one half only, or it would reach the game twice, so a key whose character arrives as text has no
// result at key-down. Keypad keys are the exception: they give a cursor string marked as keypad,
// which the system's text may still replace. Both tests walk their table row by row and name the
// failing row, so a new case needs only a new row.
struct KeyDownCase {
  const char* what;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  // KMOD_ bits held during the event, joined with | when there are several.
  Uint16 modifiers;
  // True for the further key-downs a held key sends. A held cursor key gives its string again, but
  // a held Shift gives nothing after its first press.
  bool repeat;
  std::optional<KeyDown> want;  // nullopt: the key-down gives nothing
};

// Leaves the second member at its default, so a row built with Key also fails if the result is
// wrongly marked as a keypad key.
KeyDown Key(std::string keyString) { return KeyDown{std::move(keyString)}; }
// A keypad key: its cursor key string, unless the system types a digit for it.
KeyDown Keypad(std::string keyString) { return KeyDown{std::move(keyString), true}; }
// Still a value, though its string is empty, so the comparison tells it apart from kNothing: a
// modifier pressed alone is an event, a letter's key-down is not.
const KeyDown kModifierAlone;  // queues nothing, ends a timed wait
constexpr std::nullopt_t kNothing = std::nullopt;

// The rows to watch are those where a similar key differs. Ctrl+C gives the control character 3,
// but with Alt held as well it gives nothing. Keypad 5 has an empty string yet keeps its keypad
// mark, so text can still take its place, while keypad plus gives nothing because its character
// comes as text. Keypad 8 gives the same result with Num Lock on or off, as the later text settles
// which is meant.
const KeyDownCase kKeyDownCases[] = {
    {"Up arrow", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, false, Key(keys::kUp)},
    {"Down arrow", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, false, Key(keys::kDown)},
    {"Left arrow", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, false, Key(keys::kLeft)},
    {"Right arrow", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, false, Key(keys::kRight)},
    {"held Up repeats", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, true, Key(keys::kUp)},
    {"Up with Shift", SDL_SCANCODE_UP, SDLK_UP, KMOD_LSHIFT, false, Key(keys::kUp)},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, false, Key(keys::Extended(71))},
    {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, false, Key(keys::Extended(79))},
    {"Page Up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, false, Key(keys::Extended(73))},
    {"Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, false, Key(keys::Extended(81))},
    {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, false, Key(keys::Extended(82))},
    {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, false, Key(keys::Extended(83))},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, false, Key(keys::Extended(59))},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, false, Key(keys::Extended(68))},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, false, Key(keys::Extended(133))},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, false, Key(keys::Extended(134))},
    // The keypad: SDL reports it by position, whatever Num Lock says.
    {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, false, Keypad(keys::kUp)},
    {"keypad 8, Num Lock on", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, false, Keypad(keys::kUp)},
    {"keypad 2", SDL_SCANCODE_KP_2, SDLK_KP_2, KMOD_NONE, false, Keypad(keys::kDown)},
    {"keypad 4", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NONE, false, Keypad(keys::kLeft)},
    {"keypad 6", SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NONE, false, Keypad(keys::kRight)},
    {"held keypad 6", SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NONE, true, Keypad(keys::kRight)},
    {"keypad 7 is Home", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, false,
     Keypad(keys::Extended(71))},
    {"keypad 1 is End", SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NONE, false, Keypad(keys::Extended(79))},
    {"keypad 9 is Page Up", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NONE, false,
     Keypad(keys::Extended(73))},
    {"keypad 3 is Page Down", SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE, false,
     Keypad(keys::Extended(81))},
    {"keypad 0 is Insert", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, false,
     Keypad(keys::Extended(82))},
    {"keypad point is Delete", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, false,
     Keypad(keys::Extended(83))},
    {"keypad 5 moves nothing", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, false, Keypad("")},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, false, Key(keys::kEnter)},
    {"keypad plus types", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, false, kNothing},
    // Keys whose character SDL does not send as text.
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, false, Key(keys::kEnter)},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, false, Key(keys::kEsc)},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, false, Key("\t")},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, false, Key("\b")},
    {"Ctrl+C", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, false, Key("\x03")},
    {"Ctrl+Alt+C", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LALT, false, kNothing},
    // Characters come as text, so their key-down adds nothing.
    {"letter", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, false, kNothing},
    {"letter with Shift", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, false, kNothing},
    {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, false, kNothing},
    {"digit", SDL_SCANCODE_8, SDLK_8, KMOD_NONE, false, kNothing},
    // Modifiers and locks alone.
    {"Left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE, false, kModifierAlone},
    {"Right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_NONE, false, kModifierAlone},
    {"Left Ctrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_NONE, false, kModifierAlone},
    {"Right Ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_NONE, false, kModifierAlone},
    {"Left Alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, false, kModifierAlone},
    {"Alt Gr", SDL_SCANCODE_RALT, SDLK_RALT, KMOD_NONE, false, kModifierAlone},
    {"GUI", SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_NONE, false, kModifierAlone},
    {"Caps Lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_NONE, false, kModifierAlone},
    {"Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM, false, kModifierAlone},
    {"Scroll Lock", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_NONE, false, kModifierAlone},
    {"held Shift is one press", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, true, kNothing},
    {"key the old keyboard lacked", SDL_SCANCODE_AUDIONEXT, SDLK_AUDIONEXT, KMOD_NONE, false,
     kNothing},
};

TEST(KeyMapTest, KeyDownGivesThePcKeyString) {
  for (const KeyDownCase& c : kKeyDownCases) {
    // Compares whole optionals, so an absent result and a present but empty one do not match.
    EXPECT_EQ(KeyDownString(c.scancode, c.keycode, c.modifiers, c.repeat), c.want) << c.what;
  }
}

// `text` is UTF-8, as SDL sends it; `want` holds one string per key, in typing order, and is empty
// when no character can be typed.
struct TextCase {
  const char* text;
  std::vector<std::string> want;
};

// For example, é arrives as the two bytes C3 A9 and leaves as the single byte 82. A character
// without a code page 437 equivalent is dropped alone: "a€b" still gives "a" and "b". That literal
// is split before the b because b is a hex digit and would otherwise be read as part of the \xAC
// escape.
const TextCase kTextCases[] = {
    {"a", {"a"}},
    {"A", {"A"}},  // Shift and Caps Lock are already applied by the system
    {" ", {" "}},
    {"8", {"8"}},  // a keypad digit with Num Lock on
    {"~", {"~"}},
    {"ab", {"a", "b"}},
    {"\xC3\xA9", {"\x82"}},  // é
    {"\xC2\xA3", {"\x9C"}},  // £
    {"\xC3\x9F", {"\xE1"}},  // ß
    {"a\xE2\x82\xAC"
     "b",
     {"a", "b"}},  // € is not in code page 437
    {"\xFF", {}},  // malformed
    {"\xC3", {}},  // cut short
    {"", {}},
};

TEST(KeyMapTest, TextGivesOneCodePage437KeyPerCharacter) {
  for (const TextCase& c : kTextCases) {
    EXPECT_EQ(TextKeyStrings(c.text), c.want) << "text \"" << c.text << '"';
  }
}

}  // namespace
}  // namespace zwerk::sdl
