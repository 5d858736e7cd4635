#pragma once
#include "device/device.h"
#include "game/game.h"

namespace zwerk {

// Sizes and loads the sprites, plays the intro and sets the defaults.
void StartUp(Game& game);

// The whole program on a given device: start-up, then the top-level loop
// until the exit screen or a fatal error. Returns the exit status.
// `keeper`, when given, keeps each attempt's run for its level end.
int RunGame(Device& device, RunObserver* observer = nullptr, RunKeeper* keeper = nullptr);

}  // namespace zwerk
