/*
 * Turns an errno into a Cause by searching the shared table, then the running system's own, and
 * falling back on strerror.
 */
#include <cerrno>
#include <cstring>

#include "os/file_io.h"
#include "os/file_io_system.h"

namespace zwerk::file_io {

namespace {

// The fatal-error screen's words for the errors a file service meets.
constexpr system::CauseWords kCauses[] = {
    {ENOENT, "File not found"},
    {ENOTDIR, "File not found"},
    {EACCES, "Permission denied"},
    {EPERM, "Permission denied"},
    {EROFS, "Permission denied (read-only disk)"},
    {ENOSPC, "Disk full"},
    {EFBIG, "Disk full (file size limit)"},
    {ELOOP, "Path/File access error (a loop of links)"},
    {EISDIR, "Path/File access error (a folder)"},
    {ENAMETOOLONG, "Bad file name"},
};

}  // namespace

Cause CauseOf(int err) {
  // The shared table comes first, so its words win where both name an errno; EDQUOT, which only
  // the POSIX table has, is found in the second pass.
  for (const auto& words : {std::span<const system::CauseWords>(kCauses), system::OwnCauses()})
    for (const system::CauseWords& known : words)
      if (known.err == err) return Cause(known.cause);
  return std::string("Device I/O error (") + std::strerror(err) + ")";
}

}  // namespace zwerk::file_io
