#include "recording/standard_output.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace zwerk::recording {

// A copy of the descriptor, so that closing it at the end leaves the
// program's own standard output to whatever still writes at exit.
StandardOutput::StandardOutput(const std::string& program)
    : file_(program + ": the standard output", ::dup(::fileno(stdout))),
      before_(std::cout.rdbuf(file_.stream().rdbuf())) {}

StandardOutput::~StandardOutput() { std::cout.rdbuf(before_); }

int StandardOutput::StatusAtEnd(int status, int failed) {
  file_.Close();
  return file_.failed() ? failed : status;
}

}  // namespace zwerk::recording
