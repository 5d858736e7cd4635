/*
 * Does the same two jobs with Windows calls, turning system error codes into errno values so that
 * CauseOf can word them.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "os/file_io.h"
#include "recording/output_file.h"
#include "recording/output_open.h"

namespace zwerk::recording {

namespace fs = std::filesystem;

std::string WhyNotWritable(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder";
    return attributes & FILE_ATTRIBUTE_READONLY ? file_io::CauseOf(EACCES) : "";
  }
  // Read at once, before another system call can replace it. Only a missing file goes on to the
  // folder check.
  const DWORD error = GetLastError();
  if (error != ERROR_FILE_NOT_FOUND)
    return file_io::CauseOf(error == ERROR_ACCESS_DENIED ? EACCES : ENOENT);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const DWORD inFolder = GetFileAttributesW(folder.c_str());
  if (inFolder == INVALID_FILE_ATTRIBUTES || !(inFolder & FILE_ATTRIBUTE_DIRECTORY))
    return file_io::CauseOf(ENOENT);
  return "";
}

int OpenEmptied(const fs::path& path) {
  // _O_BINARY keeps each '\n' a single byte, and _O_NOINHERIT keeps child processes from holding
  // the file open.
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

}  // namespace zwerk::recording
