#pragma once
// What every game procedure works on: the device, the game record and the
// sprite slots. A test builds one of these on a headless host.
#include "assets/sprite_catalogue.h"
#include "device/device.h"
#include "game/game_state.h"
#include "game/run_keeper.h"
#include "game/run_observer.h"

namespace zwerk {

// The three top-level states; a transfer is a change of the current one.
enum class TopState { kMainMenu, kCharacterSelect, kPlayRun };

struct Game {
  explicit Game(Device& dev) : device(dev) {}

  Device& device;
  GameState state;
  SpriteSlots slots;
  RunObserver* observer = nullptr;  // optional: told of screen starts and frame ends
  RunKeeper* keeper = nullptr;      // optional: keeps each attempt's run
};

}  // namespace zwerk
