#include "launch/console.h"

namespace zwerk::launch {

// The terminal the game was started from is its standard output already.
void UseTheStartingConsole() {}

}  // namespace zwerk::launch
