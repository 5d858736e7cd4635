#include "host/sdl/key_remap.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace zwerk::sdl {
namespace {

// The keys that give each game key whatever Num Lock says, before any
// remap (the keypad's arrows give digits with Num Lock on).
struct OwnKeys {
  std::string_view gameKey;
  std::initializer_list<SDL_Keycode> keys;
};
const OwnKeys kOwnKeys[] = {
    {"Up", {SDLK_UP}},
    {"Down", {SDLK_DOWN}},
    {"Left", {SDLK_LEFT}},
    {"Right", {SDLK_RIGHT}},
    {"Enter", {SDLK_RETURN, SDLK_KP_ENTER}},
    {"Esc", {SDLK_ESCAPE}},
    {"Space", {SDLK_SPACE}},
    {"Y", {SDLK_y}},
};

}  // namespace

KeyRemap::KeyRemap(const std::vector<settings::Binding>& keys,
                   const std::vector<settings::Binding>& buttons,
                   std::vector<std::string>& warnings) {
  std::map<SDL_Keycode, const settings::Binding*> given;
  for (const settings::Binding& b : keys) {
    const SDL_Keycode key = SDL_GetKeyFromName(b.name.c_str());
    if (key == SDLK_UNKNOWN)
      warnings.push_back("[keys] " + b.gameKey + ": SDL knows no key \"" + b.name + "\"; ignored");
    else
      given[key] = &b;
  }
  // A game key whose own keys all went to others and that got none keeps
  // its own, or the menus could not be left or chosen in; giving them back
  // may leave another so, hence again until none is.
  for (bool again = true; again;) {
    again = false;
    for (const OwnKeys& own : kOwnKeys) {
      const auto reaches = [&own](const auto& entry) {
        return entry.second->gameKey == own.gameKey;
      };
      const bool stillOwn = std::any_of(own.keys.begin(), own.keys.end(), [&](SDL_Keycode k) {
        const auto it = given.find(k);
        return it == given.end() || reaches(*it);
      });
      if (stillOwn || std::any_of(given.begin(), given.end(), reaches)) continue;
      std::string names;
      for (const SDL_Keycode k : own.keys) {
        names += (names.empty() ? "" : " and ") + std::string(SDL_GetKeyName(k));
        given.erase(k);
      }
      warnings.push_back("[keys] leaves " + std::string(own.gameKey) + " with no key; " + names +
                         (own.keys.size() > 1 ? " stay " : " stays ") + std::string(own.gameKey));
      again = true;
    }
  }
  for (const auto& [key, binding] : given) keys_[key] = binding->keyString;

  for (const settings::Binding& b : buttons) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(b.name.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID)
      warnings.push_back("[controller] " + b.gameKey + ": SDL knows no button \"" + b.name +
                         "\"; ignored");
    else
      buttons_[static_cast<Uint8>(button)] = b.keyString;
  }
}

std::optional<std::string> KeyRemap::Key(SDL_Keycode key) const {
  const auto it = keys_.find(key);
  // No entry tells the caller to go on to the key's default meaning.
  if (it == keys_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> KeyRemap::Button(Uint8 button) const {
  const auto it = buttons_.find(button);
  if (it == buttons_.end()) return std::nullopt;
  return it->second;
}

}  // namespace zwerk::sdl
