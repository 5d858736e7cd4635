#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "os/file_io.h"
#include "os/file_io_system.h"

namespace zwerk::file_io {

namespace fs = std::filesystem;

Calls& SystemCalls() {
  static Calls calls{::read, ::write, ::fsync, ::rename};
  return calls;
}

namespace {

constexpr int kMaxLinkHops = 40;  // as many as the kernel follows

constexpr system::CauseWords kOwnCauses[] = {{EDQUOT, "Disk full (quota)"}};

}  // namespace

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
  // The descriptor for a call that closes it.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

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

namespace system {

std::span<const CauseWords> OwnCauses() { return kOwnCauses; }

int OpenNew(const fs::path& path, mode_t mode) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int Close(int fd) { return ::close(fd); }

long long ThisProcess() { return ::getpid(); }

bool ProcessRuns(long long pid) {
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

int MoveUnlessTaken(const fs::path& temp, const fs::path& target) {
#ifdef RENAME_NOREPLACE
  int err = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0
                ? 0
                : errno;
#else
  int err = ENOSYS;  // a C library without the no-replace rename (the page's)
#endif
  if (err == EINVAL || err == ENOSYS) {
    // A file system without the no-replace rename: a hard link never replaces either.
    err = ::link(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
    ::unlink(temp.c_str());
  } else if (err != 0) {
    ::unlink(temp.c_str());
  }
  if (err == 0) FlushFolder(target.parent_path());  // the new name survives a power cut too
  return err;
}

}  // namespace system

int TypeOf(const fs::path& path, fs::file_type& type) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno;
  type = S_ISDIR(st.st_mode)   ? fs::file_type::directory
         : S_ISREG(st.st_mode) ? fs::file_type::regular
                               : fs::file_type::unknown;
  return 0;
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

  return ReadUpTo(fd.get(), st.st_size, limit, bytes);
}

Cause ReplaceFile(const fs::path& path, std::string_view bytes, const StillCurrent& stillCurrent) {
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
  Cause cause = WriteFlushClose(fd.Release(), bytes);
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
