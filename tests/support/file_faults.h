#pragma once
// A disk that fails on purpose: replaces the device's file system calls for as
// long as it lives, then puts the real ones back.
#include <cstddef>
#include <functional>

#include "os/file_io.h"

namespace zwerk::test {

class FileFaults {
 public:
  FileFaults() = default;
  ~FileFaults();
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;

  // A write fails with `err` once `offset` bytes of its file lie before it;
  // the write that reaches the offset is cut short there.
  void WritesFailPast(std::size_t offset, int err);
  void ReadsFail(int err);
  void FlushesFail(int err);
  // Runs `meanwhile` before each of the next `times` flushes, the first of
  // which is a save's fresh file, written and about to land: another program
  // changing the files then.
  void BeforeFlushes(std::function<void()> meanwhile, int times = 1);

 private:
  file_io::Calls saved_ = file_io::SystemCalls();
};

}  // namespace zwerk::test
