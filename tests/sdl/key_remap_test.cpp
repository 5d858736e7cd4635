// The player's other keys resolved by SDL's names: a remap that would take
// a game key's every key from it leaves it its own and says so on one line.
#include "host/sdl/key_remap.h"

#include <gtest/gtest.h>

#include "device/key_string.h"

namespace zwerk::sdl {
namespace {

// SDL's key names need its keyboard, which comes with the video.
class KeyRemapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", /*overwrite=*/0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(KeyRemapTest, AGameKeyLeftWithNoKeyKeepsItsOwnAndIsNamedOnce) {
  struct Case {
    const char* what;
    std::vector<settings::Binding> keys;
    std::vector<std::pair<SDL_Keycode, std::optional<std::string>>> gives;
    std::vector<std::string> warnings;
  };
  const std::string enterNone =
      "[keys] leaves Enter with no key; Return and Keypad Enter stay Enter";
  const Case cases[] = {
      {"Enter's keys given to Esc, Esc's to Space: Enter keeps its own, and then Esc",
       {{"Esc", keys::kEsc, "Return"},
        {"Esc", keys::kEsc, "Keypad Enter"},
        {"Space", keys::kSpace, "Escape"}},
       {{SDLK_RETURN, std::nullopt}, {SDLK_KP_ENTER, std::nullopt}, {SDLK_ESCAPE, std::nullopt}},
       {enterNone, "[keys] leaves Esc with no key; Escape stays Esc"}},
      {"one of Enter's keys is left: nothing said",
       {{"Esc", keys::kEsc, "Return"}, {"Space", keys::kSpace, "Escape"}},
       {{SDLK_RETURN, keys::kEsc}, {SDLK_ESCAPE, keys::kSpace}, {SDLK_KP_ENTER, std::nullopt}},
       {}},
      {"Enter given another key: its own may go",
       {{"Esc", keys::kEsc, "Return"},
        {"Esc", keys::kEsc, "Keypad Enter"},
        {"Enter", keys::kEnter, "E"}},
       {{SDLK_RETURN, keys::kEsc}, {SDLK_KP_ENTER, keys::kEsc}, {SDLK_e, keys::kEnter}},
       {}},
      {"a key SDL does not know gives none",
       {{"Space", keys::kSpace, "Up"}, {"Up", keys::kUp, "No Such Key"}},
       {{SDLK_UP, std::nullopt}},
       {"[keys] Up: SDL knows no key \"No Such Key\"; ignored",
        "[keys] leaves Up with no key; Up stays Up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> warnings;
    const KeyRemap remap(c.keys, {}, warnings);
    for (const auto& [key, gives] : c.gives)
      EXPECT_EQ(remap.Key(key), gives) << SDL_GetKeyName(key);
    EXPECT_EQ(warnings, c.warnings);
  }
}

}  // namespace
}  // namespace zwerk::sdl
