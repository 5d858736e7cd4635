// The keys that belong to the window, not the game.
#include "host/sdl/window_keys.h"

#include <gtest/gtest.h>

namespace zwerk::sdl {
namespace {

// Checks which key and modifier pairs WindowCommandOf claims for the window, and that near misses
// such as Enter without Alt are left to the game.
TEST(WindowKeys, FullscreenAndScreenshotKeysAndNothingElse) {
  struct Case {
    const char* what;
    SDL_Scancode key;
    Uint16 modifiers;
    // nullopt means the window does not claim the key.
    std::optional<WindowCommand> want;
  };
  // Enter needs Alt, and either Alt will do; F11, F12 and PrintScreen act with no modifier held.
  const Case cases[] = {
      {"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, WindowCommand::kToggleFullscreen},
      {"right Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_RALT,
       WindowCommand::kToggleFullscreen},
      {"F11", SDL_SCANCODE_F11, KMOD_NONE, WindowCommand::kToggleFullscreen},
      {"PrintScreen", SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, WindowCommand::kScreenshot},
      {"F12", SDL_SCANCODE_F12, KMOD_NONE, WindowCommand::kScreenshot},
      {"Enter is the game's", SDL_SCANCODE_RETURN, KMOD_NONE, std::nullopt},
      {"Ctrl+Enter is the game's", SDL_SCANCODE_RETURN, KMOD_LCTRL, std::nullopt},
      {"F10 is the game's", SDL_SCANCODE_F10, KMOD_NONE, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowCommandOf(c.key, c.modifiers), c.want) << c.what;
}

}  // namespace
}  // namespace zwerk::sdl
