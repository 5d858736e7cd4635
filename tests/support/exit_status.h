#pragma once
// How a piece of the program ended, for tests and fuzz targets.
#include "device/host.h"

namespace zwerk::test {

// Runs `body` and returns the exit status it ended the program with, or -1
// when it returned normally.
template <typename Body>
int ExitStatusOf(Body&& body) {
  try {
    body();
  } catch (const host::ProgramExit& exit) {
    return exit.status;
  }
  return -1;
}

}  // namespace zwerk::test
