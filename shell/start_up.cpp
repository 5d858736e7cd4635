#include "shell/start_up.h"

#include "run/play_run.h"
#include "screens/character_select.h"
#include "screens/intro.h"
#include "shell/main_menu.h"

namespace zwerk {

void StartUp(Game& game) {
  SizeAndLoadSprites(game.device, game.slots);
  PlayIntro(game);
  GameState& s = game.state;
  s.mainMenuRow = 9;
  s.menuDrawn = 0;
  s.menuRow = 8;
  s.lives = 3;
  s.gameSpeed = 1;
}

int RunGame(Device& device, RunObserver* observer, RunKeeper* keeper) {
  Game game(device);
  game.observer = observer;
  game.keeper = keeper;
  try {
    StartUp(game);
    // Transfers between the three states are changes of `state`, so any
    // number of games keeps the stack flat.
    TopState state = TopState::kMainMenu;
    for (;;) {
      switch (state) {
        case TopState::kMainMenu:
          state = MainMenu(game);
          break;
        case TopState::kCharacterSelect:
          state = CharacterSelect(game);
          break;
        case TopState::kPlayRun:
          state = PlayRun(game);
          break;
      }
    }
  } catch (const host::ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace zwerk
