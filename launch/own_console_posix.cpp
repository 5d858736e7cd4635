/*
 * Leaves the console facts at zero, so KeepOpenAtEnd says no; WaitForEnter also ends when input
 * does.
 */
#include <cstdio>

#include "launch/own_console.h"

namespace zwerk::launch {

ConsoleFacts ThisConsole() { return {}; }

void WaitForEnter(const char* words) {
  std::fputs(words, stderr);
  std::fputs("Press Enter to close this window.\n", stderr);
  for (int c = std::getchar(); c != EOF && c != '\n';) c = std::getchar();
}

}  // namespace zwerk::launch
