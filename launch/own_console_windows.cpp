/*
 * Asks Windows about the program's console and waits on it directly, past the C library's input
 * buffer.
 */
#include <windows.h>

#include <cstdio>

#include "launch/own_console.h"

namespace zwerk::launch {
namespace {

bool OnConsole(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  // GetConsoleMode fails for a file or a pipe, which tells redirected streams apart.
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

ConsoleFacts ThisConsole() {
  // Two places are enough: with more programs the call still returns their full number.
  DWORD programs[2];
  return {GetConsoleProcessList(programs, 2), OnConsole(STD_INPUT_HANDLE),
          OnConsole(STD_OUTPUT_HANDLE) && OnConsole(STD_ERROR_HANDLE)};
}

void WaitForEnter(const char* words) {
  std::fflush(stdout);
  std::fputs(words, stderr);
  std::fputs("Press Enter to close this window.\n", stderr);
  std::fflush(stderr);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  // Keys pressed while the program ran are not the answer.
  FlushConsoleInputBuffer(input);
  wchar_t typed[64];
  DWORD count = 0;
  // A line longer than 64 characters takes several rounds.
  while (ReadConsoleW(input, typed, 64, &count, nullptr) && count > 0) {
    for (DWORD i = 0; i < count; ++i)
      if (typed[i] == L'\r' || typed[i] == L'\n') return;
  }
}

}  // namespace zwerk::launch
