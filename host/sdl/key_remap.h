#pragma once
// The player's other keys and controller buttons for the game's keys, by the
// names SDL gives them, resolved once. They come before the default meaning
// of a key or button; a name SDL does not know is warned about and skipped.
#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace zwerk::sdl {

class KeyRemap {
 public:
  KeyRemap() = default;
  KeyRemap(const std::vector<settings::Binding>& keys,
           const std::vector<settings::Binding>& buttons, std::vector<std::string>& warnings);

  // The game's key string for a key or button the player gave it, if any.
  std::optional<std::string> Key(SDL_Keycode key) const;
  std::optional<std::string> Button(Uint8 button) const;

 private:
  std::map<SDL_Keycode, std::string> keys_;
  std::map<Uint8, std::string> buttons_;
};

}  // namespace zwerk::sdl
