/*
 * Asks a POSIX system whether a path could be written, changing nothing, and opens it emptied.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/file_io.h"
#include "recording/output_file.h"
#include "recording/output_open.h"

namespace zwerk::recording {

namespace fs = std::filesystem;

std::string WhyNotWritable(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "a folder";
    return ::access(path.c_str(), W_OK) == 0 ? "" : file_io::CauseOf(errno);
  }
  if (errno != ENOENT) return file_io::CauseOf(errno);
  // A bare name has no parent, so the current folder is asked. Making a file needs both write and
  // search permission on its folder.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? "" : file_io::CauseOf(errno);
}

int OpenEmptied(const fs::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
}

}  // namespace zwerk::recording
