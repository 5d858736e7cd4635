/*
 * Resolves the names in the player's bindings to SDL codes once, so that each key press or button
 * needs only a map lookup. Names SDL cannot resolve add a warning and no entry.
 */
#include "host/sdl/key_remap.h"

namespace zwerk::sdl {

KeyRemap::KeyRemap(const std::vector<settings::Binding>& keys,
                   const std::vector<settings::Binding>& buttons,
                   std::vector<std::string>& warnings) {
  // Several keys may serve one game key, but when two bindings name the same key, the later one
  // replaces the earlier.
  for (const settings::Binding& b : keys) {
    const SDL_Keycode key = SDL_GetKeyFromName(b.name.c_str());
    if (key == SDLK_UNKNOWN)
      warnings.push_back("[keys] " + b.gameKey + ": SDL knows no key \"" + b.name + "\"; ignored");
    else
      keys_[key] = b.keyString;
  }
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
