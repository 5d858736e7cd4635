#include <unistd.h>

#include "launch/console.h"

namespace zwerk::launch {

// The terminal the game was started from is its standard output already, and
// the environment's locale says how it shows UTF-8. A desktop's launcher
// sends stderr to a log nobody reads while playing.
StartingConsole::StartingConsole() : terminal_(::isatty(STDERR_FILENO) == 1) {}
StartingConsole::~StartingConsole() = default;

}  // namespace zwerk::launch
