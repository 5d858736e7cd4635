#include <windows.h>

#include <cstdio>

#include "launch/console.h"

namespace zwerk::launch {

bool UseTheStartingConsole() {
  // Output sent to a file or a pipe is already where it was asked to go.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out != nullptr && out != INVALID_HANDLE_VALUE) return true;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;  // started from Explorer: no console
  std::freopen("CONOUT$", "w", stdout);
  std::freopen("CONOUT$", "w", stderr);
  return true;
}

}  // namespace zwerk::launch
