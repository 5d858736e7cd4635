#pragma once
// The PC keyboard made from a browser's key events. Pure C++ (the page hands
// over each event's fields as strings), so it is tested without a browser.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "host/pc_keys.h"

namespace zwerk::web {

// The fields of one keydown event that matter here.
struct BrowserKeyDown {
  std::string code;  // the physical key: "ArrowUp", "Numpad8", "KeyA"
  std::string key;   // what it means now: "ArrowUp", "8", "a", "A", "Shift"
  bool ctrl = false, alt = false, meta = false;
  bool repeat = false;
};

// The key string a key going down gives, or nullopt when it gives nothing
// (a key the old keyboard lacked, a dead key, a browser shortcut's letter).
std::optional<std::string> KeyStringOf(const BrowserKeyDown& event);

// The keys held down, so that a key held while the page lost the keyboard
// does not go on repeating when it comes back: the browser sends no key-up
// to a page without focus.
class BrowserKeyboard {
 public:
  std::optional<std::string> KeyDown(const BrowserKeyDown& event);
  void KeyUp(std::string_view code);
  // The page lost the keyboard: every key held counts as released.
  void Blur() { held_.clear(); }

 private:
  std::set<std::string, std::less<>> held_;
};

}  // namespace zwerk::web
