// The save lock on POSIX systems: flock on the folder itself, so taking it
// leaves nothing behind in the player's folder.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "os/file_lock.h"

namespace zwerk::file_io {

FileLock FileLock::Try(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // A folder we may not open for reading cannot be locked; the save itself
  // then says what is wrong with it, if anything.
  if (fd < 0) return {kNone, State::kNoLocks};
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return {fd, State::kHeld};
  const int err = errno;
  ::close(fd);
  return {kNone, err == EWOULDBLOCK ? State::kBusy : State::kNoLocks};
}

// Closing lets go.
void FileLock::Close() { ::close(static_cast<int>(handle_)); }

}  // namespace zwerk::file_io
