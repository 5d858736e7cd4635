#include <cerrno>

#include "os/file_io.h"

namespace zwerk::file_io {

Cause WriteAndFlush(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = SystemCalls().write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return CauseOf(errno);
    if (n == 0) return CauseOf(EIO);
    done += static_cast<std::size_t>(n);
  }
  if (SystemCalls().fsync(fd) != 0) return CauseOf(errno);
  return {};
}

}  // namespace zwerk::file_io
