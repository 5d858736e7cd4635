#pragma once
// The game's messages (--help, --version, a bad command line) where the
// player who started it reads them.

namespace zwerk::launch {

// The console the program was started from, for as long as the program runs.
// A program with a window of its own and no console on Windows writes to the
// console it was started from, when it was, in UTF-8; elsewhere nothing
// changes.
class StartingConsole {
 public:
  StartingConsole();
  // Gives the console the code page it had.
  ~StartingConsole();
  StartingConsole(const StartingConsole&) = delete;
  StartingConsole& operator=(const StartingConsole&) = delete;

  // Whether what goes to stderr reaches anyone: a terminal, a console, a
  // file or a pipe. Not so for a program started from Explorer or a shortcut.
  bool read() const { return read_; }
  // Whether the player reads the messages as they play: a terminal or a
  // console (on Windows also a file or a pipe they were sent to); not so when
  // started from the desktop, where only the window can tell them.
  bool terminal() const { return terminal_; }

 private:
  bool read_ = true;
  bool terminal_ = true;
  unsigned codePage_ = 0;  // the console's output code page before ours, if changed
};

}  // namespace zwerk::launch
