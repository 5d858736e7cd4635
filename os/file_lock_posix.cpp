// The save lock on POSIX systems: flock on the folder itself, so taking it
// leaves nothing behind in the player's folder.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "os/file_lock.h"

namespace zwerk::file_io {

namespace {

constexpr int kTries = 300;               // 3 seconds: a save takes milliseconds
constexpr long kPauseNanos = 10'000'000;  // between tries

}  // namespace

FileLock::FileLock(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      handle_ = fd;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;  // no locks here
    const timespec pause{0, kPauseNanos};
    ::nanosleep(&pause, nullptr);
  }
  ::close(fd);
}

FileLock::~FileLock() {
  if (handle_ != kNone) ::close(static_cast<int>(handle_));  // closing lets go
}

}  // namespace zwerk::file_io
