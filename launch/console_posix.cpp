#include "launch/console.h"

namespace zwerk::launch {

// The terminal the game was started from is its standard output already, and
// the environment's locale says how it shows UTF-8.
StartingConsole::StartingConsole() = default;
StartingConsole::~StartingConsole() = default;

}  // namespace zwerk::launch
