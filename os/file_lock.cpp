// What every system's save lock shares: moving it and letting it go.
#include "os/file_lock.h"

#include <utility>

namespace zwerk::file_io {

FileLock::FileLock(FileLock&& other) noexcept
    : handle_(std::exchange(other.handle_, kNone)),
      state_(std::exchange(other.state_, State::kNone)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = std::exchange(other.handle_, kNone);
    state_ = std::exchange(other.state_, State::kNone);
  }
  return *this;
}

void FileLock::Release() {
  if (handle_ != kNone) Close();
  handle_ = kNone;
  state_ = State::kNone;
}

}  // namespace zwerk::file_io
