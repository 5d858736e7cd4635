#include "os/file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace zwerk::file_io {

namespace fs = std::filesystem;

Calls& SystemCalls() {
  static Calls calls{::read, ::write, ::fsync, ::rename};
  return calls;
}

namespace {

constexpr int kMaxLinkHops = 40;  // as many as the kernel follows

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
    case EDQUOT:
      return "Disk full (quota)";
    case EFBIG:
      return "Disk full (file size limit)";
    case ELOOP:
      return "Path/File access error (a loop of links)";
    case EISDIR:
      return "Path/File access error (a folder)";
    case ENAMETOOLONG:
      return "Bad file name";
    default:
      return std::string("Device I/O error (") + std::strerror(err) + ")";
  }
}

namespace {

Cause NotAFileCause(mode_t mode) {
  if (S_ISDIR(mode)) return CauseOf(EISDIR);
  if (S_ISFIFO(mode)) return "Path/File access error (a pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "Path/File access error (a device)";
  return "Path/File access error (not a plain file)";
}

FileStamp StampFrom(const struct stat& st) {
  return {st.st_size, std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec,
          st.st_ino, st.st_dev};
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that an error of the close itself is seen.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

Cause WriteFlushClose(Descriptor& fd, std::string_view bytes) {
  Cause cause = WriteAndFlush(fd.get(), bytes);
  if (fd.Close() != 0 && cause.empty()) cause = CauseOf(errno);
  return cause;
}

// The file a chain of symbolic links ends at, which need not exist yet.
Cause FollowLinks(const fs::path& path, fs::path& target) {
  fs::path p = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) return CauseOf(errno);
      target = p;
      return {};
    }
    if (!S_ISLNK(st.st_mode)) {
      target = p;
      return {};
    }
    std::array<char, PATH_MAX> link{};
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n < 0) return CauseOf(errno);
    const fs::path next(std::string(link.data(), static_cast<std::size_t>(n)));
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return CauseOf(ELOOP);
}

// A temporary file's name: the saved file's, the writer's pid, a count and a salt.
std::string TemporaryName(const fs::path& name, unsigned count, long long salt) {
  return "." + name.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(count) +
         "-" + std::to_string(salt) + ".new";
}

// The pid in a temporary name of `name`'s, or 0 for any other name.
pid_t WriterOf(std::string_view file, const std::string& name) {
  const std::string prefix = "." + name + ".";
  if (!file.starts_with(prefix) || !file.ends_with(".new")) return 0;
  file = file.substr(prefix.size(), file.size() - prefix.size() - 4);
  int parts = 0;
  bool digits = false;
  long long pid = 0;
  for (const char c : file) {
    if (c == '-' && digits) {
      ++parts, digits = false;
    } else if (c >= '0' && c <= '9') {
      if (parts == 0 && (pid = pid * 10 + (c - '0')) > 0x7FFFFFFF) return 0;
      digits = true;
    } else {
      return 0;
    }
  }
  return parts == 2 && digits ? static_cast<pid_t>(pid) : 0;
}

// Temporary files of `name` left by saves that were killed mid-write: those
// whose writer no longer runs. A writer of another machine on a shared folder
// may look gone; its save is then lost as a killed one's would be, never the
// saved file itself.
void RemoveStaleTemporaries(const fs::path& folder, const fs::path& name) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t writer = WriterOf(it->path().filename().native(), name.string());
    if (writer <= 0 || writer == ::getpid()) continue;
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(it->path().c_str());
  }
}

// Makes the new name itself survive a power cut.
Cause FlushFolder(const fs::path& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return {};  // a folder we may not list: the rename is all we can do
  if (SystemCalls().fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP && errno != ENOSYS)
    return CauseOf(errno);
  return {};
}

// A file-size limit would otherwise kill the program mid-write; ignored, the
// write fails with EFBIG and ends in the fatal-error screen like a full disk.
void IgnoreFileSizeSignal() {
  static const bool ignored = [] {
    ::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)ignored;
}

}  // namespace

int CreateTemporary(const fs::path& folder, const fs::path& name, mode_t mode, fs::path& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto salt = std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF;
    temp = folder / TemporaryName(name, counter++, salt);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

Cause StampOf(const fs::path& path, FileStamp& stamp) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return CauseOf(errno);
  if (!S_ISREG(st.st_mode)) return NotAFileCause(st.st_mode);
  stamp = StampFrom(st);
  return {};
}

Cause ReadPlainFile(const fs::path& path, std::size_t limit, std::vector<std::uint8_t>& bytes,
                    FileStamp* stamp) {
  // Without O_NONBLOCK, opening a pipe would wait for a writer for ever.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return CauseOf(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return CauseOf(errno);
  if (!S_ISREG(st.st_mode)) return NotAFileCause(st.st_mode);
  if (stamp) *stamp = StampFrom(st);

  constexpr std::size_t kGrowth = 4096;  // for a file that grows while it is read
  bytes.assign(std::min(limit, static_cast<std::size_t>(std::max<off_t>(st.st_size, 0))), 0);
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
  IgnoreFileSizeSignal();
  fs::path target;
  if (Cause cause = FollowLinks(path, target); !cause.empty()) return cause;

  struct stat st {};
  const bool exists = ::lstat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return CauseOf(errno);
  if (exists) {
    if (!S_ISREG(st.st_mode)) return NotAFileCause(st.st_mode);
    // Refused as the old machine refused it: a file marked read-only, even to
    // its owner, and a file the player may not write, even where the folder
    // would let it be replaced.
    if ((st.st_mode & 0222) == 0) return CauseOf(EACCES);
    Descriptor probe(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (probe.get() < 0) return CauseOf(errno);
  }

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  RemoveStaleTemporaries(folder, target.filename());
  fs::path temp;
  Descriptor fd(
      CreateTemporary(folder, target.filename(), exists ? st.st_mode & 07777 : 0644, temp));
  // Never written in place, where a crash would leave half a file: a folder
  // that takes no new file refuses the save.
  if (fd.get() < 0) return CauseOf(errno);
  if (exists) {
    // The new file takes the old one's owner and mode where we may give them.
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
        ::fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
      // Not ours to give: the file stays the player's.
    }
    ::fchmod(fd.get(), st.st_mode & 07777);
  }
  Cause cause = WriteFlushClose(fd, bytes);
  if (cause.empty() && stillCurrent && !stillCurrent()) cause = kChangedMeanwhile;
  if (cause.empty() && SystemCalls().rename(temp.c_str(), target.c_str()) != 0)
    cause = CauseOf(errno);
  if (!cause.empty()) {
    ::unlink(temp.c_str());
    return cause;
  }
  return FlushFolder(folder);
}

}  // namespace zwerk::file_io
