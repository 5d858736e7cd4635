/*
 * Writes bytes through one loop that flushes before the descriptor is closed, for callers that
 * want a Cause and for a create that never replaces an existing file.
 */
#include <cerrno>

#include "os/file_io.h"
#include "os/file_io_system.h"

namespace zwerk::file_io {

namespace {

// The one write-and-flush loop: 0, or the errno of the failure.
int WriteAllAndFlush(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = SystemCalls().write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // A write that takes nothing would otherwise be repeated for ever.
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return SystemCalls().fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

Cause WriteAndFlush(int fd, std::string_view bytes) {
  const int err = WriteAllAndFlush(fd, bytes);
  return err == 0 ? Cause() : CauseOf(err);
}

Cause WriteFlushClose(int fd, std::string_view bytes) {
  Cause cause = WriteAndFlush(fd, bytes);
  // The descriptor is closed even after a failed write, but the earlier failure is the one
  // reported.
  if (system::Close(fd) != 0 && cause.empty()) cause = CauseOf(errno);
  return cause;
}

int CreateFileUnlessTaken(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temp;
  const int fd = CreateTemporary(path.parent_path(), path.filename(), 0600, temp);
  if (fd < 0) return errno;
  int err = WriteAllAndFlush(fd, bytes);
  if (system::Close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return err;
  }
  err = system::MoveUnlessTaken(temp, path);
  // A file that already has the name counts as success and keeps its own bytes; MoveUnlessTaken
  // has then removed temp.
  return err == EEXIST ? 0 : err;
}

}  // namespace zwerk::file_io
