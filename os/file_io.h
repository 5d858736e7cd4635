#pragma once
// The file system as the device's file services use it: bounded reads of plain
// files and saves that survive a crash, each failure given as the cause the
// player reads on the fatal-error screen.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zwerk::file_io {

// What went wrong, in the words of the fatal-error screen; empty for nothing.
using Cause = std::string;

// The cause of a failing system call's errno ("Disk full", "Permission denied"...).
Cause CauseOf(int err);

// Which version of a file was read: a file that changes on disk gets new values.
struct FileStamp {
  std::int64_t size = -1;
  std::int64_t modified = 0;
  std::uint64_t inode = 0;
  std::uint64_t device = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of `path` as it is now, or the cause why it cannot be read (a
// missing file, a folder, a pipe, a device).
Cause StampOf(const std::filesystem::path& path, FileStamp& stamp);

// What `path` is, links followed, in `type`; 0 or the errno of why it cannot
// be looked at, as the system itself says it (Windows' C library would call a
// folder the player may not enter a missing one).
int TypeOf(const std::filesystem::path& path, std::filesystem::file_type& type);

// Reads at most `limit` bytes from the start of a plain file. Never waits on a
// pipe or a device and never reads a file whole whatever its size.
Cause ReadPlainFile(const std::filesystem::path& path, std::size_t limit,
                    std::vector<std::uint8_t>& bytes, FileStamp* stamp = nullptr);

// Asked right before the new file takes the old one's place: false when the
// old one is no longer what the new one was made from.
using StillCurrent = std::function<bool()>;
// ReplaceFile's answer when `stillCurrent` said no: the old file is left as it
// is, for its writer to make the new one again from what is there now.
inline constexpr std::string_view kChangedMeanwhile = "File changed by another program meanwhile";

// Replaces the file with `bytes`. A fresh file is
// written beside it (beside the target of a symbolic link), flushed and moved
// over it, and the folder flushed, so a crash leaves the old file or the new
// one whole. A folder that takes no new file refuses the save.
Cause ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                  const StillCurrent& stillCurrent = {});

// Creates a fresh file for writing `name`'s new bytes in `folder`, under a
// name no one can have planted a link at, which tells its writer's pid so a
// later save can remove it should this one be killed. Returns the descriptor
// (or -1 with errno) and the file's path in `temp`.
int CreateTemporary(const std::filesystem::path& folder, const std::filesystem::path& name,
                    mode_t mode, std::filesystem::path& temp);

// Removes the temporary files of `name` in `folder` left by saves that were
// killed mid-write: those whose writer no longer runs. A writer of another
// machine on a shared folder may look gone; its save is then lost as a killed
// one's would be, never the saved file itself.
void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::filesystem::path& name);

// Reads `fd` to its end into `bytes`, at most `limit` bytes, through
// SystemCalls(): `size` (the file's size when it was opened) at first, more
// for a file that grows while it is read; an interrupted read goes on.
Cause ReadUpTo(int fd, std::int64_t size, std::size_t limit, std::vector<std::uint8_t>& bytes);

// Writes all of `bytes` to `fd` and flushes them to the disk, through
// SystemCalls(); an interrupted write goes on where it stopped.
Cause WriteAndFlush(int fd, std::string_view bytes);
// The same, then closes `fd` whatever happened.
Cause WriteFlushClose(int fd, std::string_view bytes);

// Makes the file `path` with `bytes` where nothing has the name yet: written
// beside it, flushed and moved into place, never over whatever took the name
// meanwhile (that one stays, and counts as made). Returns 0 or the errno.
int CreateFileUnlessTaken(const std::filesystem::path& path, std::string_view bytes);

// The system calls behind the services, which a test may replace to make a
// disk fail or a write stop half way. Every call goes through here.
struct Calls {
  ssize_t (*read)(int fd, void* buffer, std::size_t count);
  ssize_t (*write)(int fd, const void* buffer, std::size_t count);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
};
Calls& SystemCalls();

}  // namespace zwerk::file_io
