#pragma once
#include "game/game.h"

namespace zwerk {

// Two splash pictures, the story scene (skipped by a key at any key check),
// then the title; leaves mode 13 with the default palette and text colour 15.
void PlayIntro(Game& game);

}  // namespace zwerk
