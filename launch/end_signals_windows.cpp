// The end signals on Windows: there are none to catch. A write that fails
// says so without a signal, and a request to end from outside (taskkill,
// the session ending) reaches the window as its close, which ends the game
// with every save kept.
#include "launch/end_signals.h"

namespace zwerk::launch {

void IgnoreWriteSignals() {}

void HoldEndSignals() {}

void EndOnSignalsAsOnClose() {}

int StatusAfterSignals(int status) { return status; }

}  // namespace zwerk::launch
