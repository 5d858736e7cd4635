#pragma once
// The game's messages (--help, --version, a bad command line) where the
// player who started it reads them.

namespace zwerk::launch {

// A program with a window of its own and no console on Windows writes to the
// console it was started from, when it was; elsewhere nothing changes.
// True when the game's messages reach a console the player reads (on
// Windows also a file or a pipe they were sent to); false when it was started
// from the desktop, where only the window can tell them.
bool UseTheStartingConsole();

}  // namespace zwerk::launch
