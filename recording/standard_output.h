#pragma once
// The standard output (--help, --version, the replay's screens) written as
// the --trace and --record files are: a write that fails (a full disk) is
// said once on stderr and makes the program's end a failed one; a reader
// that has gone away from a pipe is no failure of ours.
#include <streambuf>
#include <string>

#include "recording/output_file.h"

namespace zwerk::recording {

class StandardOutput {
 public:
  // From here on std::cout writes through this.
  explicit StandardOutput(const std::string& program);
  // Gives std::cout its own buffer back.
  ~StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // Writes what is left: `failed` when some of the output was not written,
  // else `status`.
  int StatusAtEnd(int status, int failed);

 private:
  OutputFile file_;
  std::streambuf* before_;
};

}  // namespace zwerk::recording
