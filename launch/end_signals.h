#pragma once
// The signals that would end the program against its will.
namespace zwerk::launch {

// A file-size limit (SIGXFSZ) and a pipe whose reader has gone (SIGPIPE)
// would kill the program mid-write; ignored for the whole process, the write
// fails instead and is told like a full disk.
void IgnoreWriteSignals();

// Holds the end signals back while the window opens: the window's own
// handler is in place before ours, and one that came then would close the
// window as if the player had. Held, it is taken by EndOnSignalsAsOnClose.
void HoldEndSignals();

// SIGTERM, SIGINT and SIGHUP (the terminal closed, the session ending) end
// the game as the window's close button does, every save kept: the signal is
// noted and handed on to the handler the window set up for it, or else to
// the one it set up for SIGTERM (which asks the window to close); with none,
// the program ends by the signal as usual. Call once the window is open; an
// end signal held back until then is taken now.
void EndOnSignalsAsOnClose();

// The exit status for a game that ended with `status`: 128 + N when signal N
// asked it to end and it ended normally, else `status`.
int StatusAfterSignals(int status);

}  // namespace zwerk::launch
