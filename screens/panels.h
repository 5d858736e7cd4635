#pragma once
#include "shell/game.h"

namespace zwerk {

void ShowHelp(Game& game);
void ShowStory(Game& game);
void PauseGame(Game& game);

}  // namespace zwerk
