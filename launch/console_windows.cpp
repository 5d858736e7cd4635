#include <windows.h>

#include <cstdio>

#include "launch/console.h"

namespace zwerk::launch {
namespace {

// Output sent to a file, a pipe or a device such as NUL is already where it
// was asked to go; a console handle handed down (from zwerk-day.com) is
// used once attached.
bool GoesSomewhere(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(handle);
  DWORD mode = 0;
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE ||
         (type == FILE_TYPE_CHAR && !GetConsoleMode(handle, &mode));
}

}  // namespace

StartingConsole::StartingConsole() {
  const bool outElsewhere = GoesSomewhere(STD_OUTPUT_HANDLE);
  const bool errElsewhere = GoesSomewhere(STD_ERROR_HANDLE);
  // A console program has its console already: attaching fails so.
  const bool attachedNow = AttachConsole(ATTACH_PARENT_PROCESS);
  const bool console = attachedNow || GetLastError() == ERROR_ACCESS_DENIED;
  if (attachedNow) {
    if (!outElsewhere) std::freopen("CONOUT$", "w", stdout);
    if (!errElsewhere) std::freopen("CONOUT$", "w", stderr);
    // Ctrl+C in the console is not the player closing the window: the
    // console program that waits for the game (zwerk-day.com) asks the
    // window to close instead.
    SetConsoleCtrlHandler(nullptr, TRUE);
  }
  if (console) {
    // The programs write UTF-8; names beyond ASCII would print garbled in
    // the console's own code page.
    const UINT before = GetConsoleOutputCP();
    if (before != 0 && before != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) codePage_ = before;
  }
  read_ = errElsewhere || console;
  terminal_ = read_;
}

StartingConsole::~StartingConsole() {
  if (codePage_ != 0) SetConsoleOutputCP(codePage_);
}

}  // namespace zwerk::launch
