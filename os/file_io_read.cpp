/*
 * Reads an open descriptor to its end or to a limit, whichever comes first, treating the reported
 * size as a mere hint.
 */
#include <algorithm>
#include <cerrno>

#include "os/file_io.h"

namespace zwerk::file_io {

Cause ReadUpTo(int fd, std::int64_t size, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kGrowth = 4096;  // for a file that grows while it is read
  bytes.assign(std::min(limit, static_cast<std::size_t>(std::max<std::int64_t>(size, 0))), 0);
  std::size_t done = 0;
  for (;;) {
    // A size of 5000 with a limit of 6000 fills 5000 bytes, then grows to 6000 to look for more; a
    // read of 0 ends it.
    if (done == bytes.size()) {
      if (done >= limit) break;
      bytes.resize(std::min(limit, done + kGrowth));
    }
    const ssize_t n = SystemCalls().read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return CauseOf(errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return {};
}

}  // namespace zwerk::file_io
