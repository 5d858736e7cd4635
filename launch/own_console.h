#pragma once
// A console program started from Explorer or a shortcut gets a console of
// its own, which closes the moment the program ends: its words would flash
// and vanish before anyone read them.

namespace zwerk::launch {

// What the program's console is, as far as keeping it open depends on it.
struct ConsoleFacts {
  // Programs on the console, this one counted: 1 when it was opened for this
  // program alone; 2 or more under cmd; 0 with no console.
  unsigned programs = 0;
  bool input = false;   // standard input reads the console's keys
  bool output = false;  // standard output and standard error show on it
};

// The console of this program now. A terminal elsewhere outlives the program
// that uses it, so it is never the program's own.
ConsoleFacts ThisConsole();

// Whether the console is the program's own and the player can answer on it:
// its text would go with the program, so it waits for Enter first.
bool KeepOpenAtEnd(const ConsoleFacts& facts);

// Writes `words`, then "Press Enter to close this window." and waits for
// Enter on the console (or its end). Keys pressed before it do not count.
void WaitForEnter(const char* words);

}  // namespace zwerk::launch
