/*
 * Swaps entries in the shared table of system calls for functions that fail or run a callback
 * first, and puts the saved table back on destruction. The settings live in file-wide variables,
 * so two objects alive at once would overwrite each other's. One error number serves writes, reads
 * and flushes: the last call to set it decides for all three.
 */
#include "tests/support/file_faults.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zwerk::test {

namespace {
// Plain function pointers cannot capture: the fault lives here.
std::size_t failOffset = 0;
int failError = 0;
std::function<void()> beforeFlush;
int flushesLeft = 0;
int (*realFlush)(int) = nullptr;
}  // namespace

FileFaults::~FileFaults() {
  file_io::SystemCalls() = saved_;
  beforeFlush = nullptr;
}

void FileFaults::WritesFailPast(std::size_t offset, int err) {
  failOffset = offset;
  failError = err;
  file_io::SystemCalls().write = [](int fd, const void* bytes, std::size_t n) -> ssize_t {
    // Asks for the position without moving it. With offset 10, a write of 8 bytes at 6 is cut to
    // 4, and the next, at 10, fails.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0 || static_cast<std::size_t>(at) >= failOffset) {
      errno = failError;
      return -1;
    }
    return ::write(fd, bytes, std::min(n, failOffset - static_cast<std::size_t>(at)));
  };
}

void FileFaults::ReadsFail(int err) {
  failError = err;
  file_io::SystemCalls().read = [](int, void*, std::size_t) -> ssize_t {
    errno = failError;
    return -1;
  };
}

void FileFaults::FlushesFail(int err) {
  failError = err;
  file_io::SystemCalls().fsync = [](int) {
    errno = failError;
    return -1;
  };
}

void FileFaults::BeforeFlushes(std::function<void()> meanwhile, int times) {
  beforeFlush = std::move(meanwhile);
  flushesLeft = times;
  realFlush = saved_.fsync;
  file_io::SystemCalls().fsync = [](int fd) {
    if (flushesLeft > 0 && beforeFlush) {
      // Counted down before the callback runs, so a callback that flushes through the same table
      // cannot repeat itself without end.
      --flushesLeft;
      beforeFlush();
    }
    return realFlush(fd);
  };
}

}  // namespace zwerk::test
