#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// <windows.h> makes the name the system's ReplaceFileW; here it is the device's.
#undef ReplaceFile

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "os/file_io.h"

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
  int Close() {
    const int result = _close(fd_);
    fd_ = -1;
    return result;
  }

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

Cause WriteFlushClose(Descriptor& fd, std::string_view bytes) {
  Cause cause = WriteAndFlush(fd.get(), bytes);
  if (fd.Close() != 0 && cause.empty()) cause = CauseOf(errno);
  return cause;
}

int CreateTemporaryFile(const fs::path& folder, const fs::path& name, fs::path& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto salt = std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF;
    std::string unique = ".";
    unique += Utf8(name);
    unique += '.';
    unique += std::to_string(GetCurrentProcessId());
    unique += '-';
    unique += std::to_string(counter++);
    unique += '-';
    unique += std::to_string(salt);
    unique += ".new";
    temp = folder / fs::path(std::u8string(unique.begin(), unique.end()));
    const int fd = _wopen(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

Cause CauseOf(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return "File not found";
    case EACCES:
    case EPERM:
      return "Permission denied";
    case EROFS:
      return "Permission denied (read-only disk)";
    case ENOSPC:
      return "Disk full";
    case EFBIG:
      return "Disk full (file size limit)";
    case EISDIR:
      return "Path/File access error (a folder)";
    case ENAMETOOLONG:
    case EINVAL:
      return "Bad file name";
    default:
      return std::string("Device I/O error (") + std::strerror(err) + ")";
  }
}

// Windows keeps no POSIX mode: the new file takes the folder's permissions.
int CreateTemporary(const fs::path& folder, const fs::path& name, mode_t /*mode*/, fs::path& temp) {
  return CreateTemporaryFile(folder, name, temp);
}

Calls& SystemCalls() {
  static Calls calls{ReadSome, WriteSome, _commit, MoveOver};
  return calls;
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

  constexpr std::size_t kGrowth = 4096;  // for a file that grows while it is read
  bytes.assign(std::min(limit, static_cast<std::size_t>(std::max<std::int64_t>(found.size, 0))), 0);
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done >= limit) break;
      bytes.resize(std::min(limit, done + kGrowth));
    }
    const ssize_t n = SystemCalls().read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return CauseOf(errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return {};
}

Cause ReplaceFile(const fs::path& path, std::string_view bytes,
                  const StillCurrent& stillCurrent) {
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
  fs::path temp;
  Descriptor fd(CreateTemporaryFile(folder, target.filename(), temp));
  // Never written in place, where a crash would leave half a file: a folder
  // that takes no new file refuses the save.
  if (fd.get() < 0) return CauseOf(errno);
  Cause cause = WriteFlushClose(fd, bytes);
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
