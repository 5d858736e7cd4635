// The window's title: a notice over what the game waits for, by what the
// player used last, and a title given only when it changed.
#include "host/sdl/window_title.h"

#include <gtest/gtest.h>

namespace zwerk::sdl {
namespace {

// Times are handed to WindowTitle as plain numbers on this scale, so the test steps through
// minutes without sleeping.
constexpr host::Nanos kS = 1'000'000'000;

TEST(WindowTitleTest, ANoticeHasItsSecondsThenTheHintComesBack) {
  WindowTitle title("Game");
  EXPECT_EQ(title.Update(0), "Game");
  EXPECT_EQ(title.Update(0), std::nullopt) << "given once";
  title.Waiting(true);
  EXPECT_EQ(title.Update(1 * kS), "Game - waits for a key: Enter chooses, Space rides on");
  title.Notice("saved a.png and a-4x3.png", 5 * kS);
  EXPECT_EQ(title.noticeEnds(), 5 * kS);
  EXPECT_EQ(title.Update(2 * kS), "Game - saved a.png and a-4x3.png");
  // These three calls leave the text as it was at 2 s, yet the next Update is expected to give it
  // again rather than nullopt: equal text alone does not silence it.
  title.Used(PlayerInput::kPad);
  title.Waiting(false);
  title.Waiting(true);
  EXPECT_EQ(title.Update(4 * kS), "Game - saved a.png and a-4x3.png") << "the notice stays on top";
  // The end is exclusive: at exactly 5 s the notice is gone, and the hint names the pad's buttons
  // because of the Used call made while the notice hid it.
  EXPECT_EQ(title.Update(5 * kS), "Game - waits: A chooses, X rides on");
  EXPECT_EQ(title.noticeEnds(), std::nullopt);
  title.Waiting(false);
  EXPECT_EQ(title.Update(6 * kS), "Game");

  // One with no end stays until an empty notice ends it.
  title.Notice("waiting for another game's save", std::nullopt);
  EXPECT_EQ(title.Update(600 * kS), "Game - waiting for another game's save");
  // Empty text clears the notice at once; the 700 s passed with it leaves no end behind.
  title.Notice("", 700 * kS);
  EXPECT_EQ(title.noticeEnds(), std::nullopt);
  EXPECT_EQ(title.Update(601 * kS), "Game");
}

TEST(WindowTitleTest, KeysButtonsAndAPushedStickTellWhatThePlayerUses) {
  struct Case {
    const char* what;
    SDL_Event event;
    std::optional<PlayerInput> want;
  };
  SDL_Event key{}, button{}, released{}, pushed{}, drifting{}, motion{};
  key.type = SDL_KEYDOWN;
  button.type = SDL_CONTROLLERBUTTONDOWN;
  released.type = SDL_CONTROLLERBUTTONUP;
  pushed.type = drifting.type = SDL_CONTROLLERAXISMOTION;
  // The lowest value a 16-bit axis holds; its magnitude, 32,768, does not fit the same type, so a
  // full push this way catches a careless negation.
  pushed.caxis.value = -32'768;
  // About 9 % of the full travel, which must not count as use.
  drifting.caxis.value = 3'000;
  motion.type = SDL_MOUSEMOTION;
  const Case cases[] = {
      {"a key", key, PlayerInput::kKeys},           {"a button", button, PlayerInput::kPad},
      {"a button let go", released, std::nullopt},  {"a stick pushed", pushed, PlayerInput::kPad},
      {"a stick drifting", drifting, std::nullopt}, {"the mouse", motion, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(InputOf(c.event), c.want) << c.what;
}

}  // namespace
}  // namespace zwerk::sdl
