#include <unistd.h>

#include "launch/console.h"

namespace zwerk::launch {

// The terminal the game was started from is its standard output already. A
// desktop's launcher sends stderr to a log nobody reads while playing.
bool UseTheStartingConsole() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace zwerk::launch
