#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// <windows.h> makes the name the system's ReplaceFileW; here it is the device's.
#undef ReplaceFile

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "os/file_io.h"
#include "os/file_io_system.h"

namespace zwerk::file_io {

namespace fs = std::filesystem;

namespace {

// The system's own error, in the errno words the rest of the file speaks.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
      return ENAMETOOLONG;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    default:
      return EIO;
  }
}

// The new name takes the old one's place in one step, on the disk before
// the call returns.
int MoveOver(const char* from, const char* to) {
  const fs::path source(reinterpret_cast<const char8_t*>(from));
  const fs::path target(reinterpret_cast<const char8_t*>(to));
  // A virus scanner or the search indexer may hold either file for a moment
  // after it is written; a few short tries outlast it.
  constexpr int kTries = 10;
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return 0;
    const DWORD error = GetLastError();
    if (attempt == kTries || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) {
      errno = ErrnoOf(error);
      return -1;
    }
    Sleep(20);
  }
}

ssize_t ReadSome(int fd, void* buffer, std::size_t count) {
  return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
}
ssize_t WriteSome(int fd, const void* buffer, std::size_t count) {
  return _write(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) _close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // The descriptor for a call that closes it.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// A plain file on a disk, or the cause why `handle` is something else.
Cause KindOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
      break;
    case FILE_TYPE_PIPE:
      return "Path/File access error (a pipe)";
    default:
      return "Path/File access error (a device)";
  }
  if (!GetFileInformationByHandle(handle, &info)) return CauseOf(ErrnoOf(GetLastError()));
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return CauseOf(EISDIR);
  return {};
}

FileStamp StampFrom(const BY_HANDLE_FILE_INFORMATION& info) {
  const auto join = [](DWORD high, DWORD low) {
    return (std::uint64_t{high} << 32) | std::uint64_t{low};
  };
  const std::uint64_t written =
      join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
  return {static_cast<std::int64_t>(join(info.nFileSizeHigh, info.nFileSizeLow)),
          static_cast<std::int64_t>(written * 100), join(info.nFileIndexHigh, info.nFileIndexLow),
          info.dwVolumeSerialNumber};
}

}  // namespace

namespace system {

// Windows names a path it cannot take EINVAL.
constexpr CauseWords kOwnCauses[] = {{EINVAL, "Bad file name"}};
std::span<const CauseWords> OwnCauses() { return kOwnCauses; }

// Windows keeps no POSIX mode: the new file takes the folder's permissions.
int OpenNew(const fs::path& path, mode_t /*mode*/) {
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

int Close(int fd) { return _close(fd); }

long long ThisProcess() { return GetCurrentProcessId(); }

bool ProcessRuns(long long pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  DWORD status = 0;
  const bool ended = GetExitCodeProcess(process, &status) && status != STILL_ACTIVE;
  CloseHandle(process);
  return !ended;
}

int MoveUnlessTaken(const fs::path& temp, const fs::path& target) {
  // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file.
  const int err = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)
                      ? 0
                      : ErrnoOf(GetLastError());
  if (err != 0) DeleteFileW(temp.c_str());
  return err;
}

}  // namespace system

Calls& SystemCalls() {
  static Calls calls{ReadSome, WriteSome, _commit, MoveOver};
  return calls;
}

int TypeOf(const fs::path& path, fs::file_type& type) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // A name Windows cannot hold (a control character in it) names no file.
    return error == ERROR_INVALID_NAME ? ENOENT : ErrnoOf(error);
  }
  type = attributes & FILE_ATTRIBUTE_DIRECTORY ? fs::file_type::directory : fs::file_type::regular;
  return 0;
}

Cause StampOf(const fs::path& path, FileStamp& stamp) {
  // Backup semantics open folders too, so a folder is named as one.
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return CauseOf(ErrnoOf(GetLastError()));
  BY_HANDLE_FILE_INFORMATION info{};
  Cause cause = KindOf(handle, info);
  CloseHandle(handle);
  if (cause.empty()) stamp = StampFrom(info);
  return cause;
}

Cause ReadPlainFile(const fs::path& path, std::size_t limit, std::vector<std::uint8_t>& bytes,
                    FileStamp* stamp) {
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return CauseOf(ErrnoOf(GetLastError()));
  BY_HANDLE_FILE_INFORMATION info{};
  if (Cause cause = KindOf(handle, info); !cause.empty()) {
    CloseHandle(handle);
    return cause;
  }
  // From here the C library's descriptor owns the handle.
  Descriptor fd(_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY));
  if (fd.get() < 0) {
    CloseHandle(handle);
    return CauseOf(EIO);
  }
  const FileStamp found = StampFrom(info);
  if (stamp) *stamp = found;

  return ReadUpTo(fd.get(), found.size, limit, bytes);
}

Cause ReplaceFile(const fs::path& path, std::string_view bytes, const StillCurrent& stillCurrent) {
  const fs::path& target = path;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return CauseOf(ErrnoOf(error));
  }
  if (exists) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return CauseOf(EISDIR);
    // Refused as the old machine refused it: a file marked read-only.
    if (attributes & FILE_ATTRIBUTE_READONLY) return CauseOf(EACCES);
    HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return CauseOf(ErrnoOf(GetLastError()));
    const DWORD type = GetFileType(probe);
    CloseHandle(probe);
    if (type != FILE_TYPE_DISK) return "Path/File access error (a device)";
  }

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  RemoveStaleTemporaries(folder, target.filename());
  fs::path temp;
  Descriptor fd(CreateTemporary(folder, target.filename(), 0644, temp));
  // Never written in place, where a crash would leave half a file: a folder
  // that takes no new file refuses the save.
  if (fd.get() < 0) return CauseOf(errno);
  Cause cause = WriteFlushClose(fd.Release(), bytes);
  if (cause.empty() && stillCurrent && !stillCurrent()) cause = kChangedMeanwhile;
  if (cause.empty() && SystemCalls().rename(Utf8(temp).c_str(), Utf8(target).c_str()) != 0)
    cause = CauseOf(errno);
  if (!cause.empty()) {
    DeleteFileW(temp.c_str());
    return cause;
  }
  return {};
}

}  // namespace zwerk::file_io
