#pragma once
// The game's messages (--help, --version, a bad command line) where the
// player who started it reads them.

namespace zwerk::launch {

// A program with a window of its own and no console on Windows writes to the
// console it was started from, when it was; elsewhere nothing changes.
void UseTheStartingConsole();

}  // namespace zwerk::launch
