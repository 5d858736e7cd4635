// The save lock on Windows: an exclusive lock on a hidden file in the folder,
// which Windows deletes when the last program holding it lets go, so nothing
// is left behind in the player's folder.
#include <windows.h>

#include "os/file_lock.h"

namespace zwerk::file_io {

namespace {

// Far past the end of the (empty) file: a range no one reads.
constexpr DWORD kRangeLow = 0xFFFFFFF0, kRangeHigh = 0x7FFFFFFF;

// Refused with "access denied": the last holder's file on its way out (which
// cannot be looked at either) is a lock about to be free; a folder that takes
// no new file, where there is no such file, has no lock to give.
bool OnItsWayOut(const std::filesystem::path& file) {
  return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES ||
         GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace

FileLock FileLock::Try(const std::filesystem::path& path) {
  const std::filesystem::path file = path / ".zwerk-day.lock";
  HANDLE handle =
      CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool busy =
        error == ERROR_SHARING_VIOLATION || (error == ERROR_ACCESS_DENIED && OnItsWayOut(file));
    return {kNone, busy ? State::kBusy : State::kNoLocks};
  }
  OVERLAPPED at{};
  at.Offset = kRangeLow;
  at.OffsetHigh = kRangeHigh;
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
    return {reinterpret_cast<std::intptr_t>(handle), State::kHeld};
  const DWORD error = GetLastError();
  CloseHandle(handle);
  return {kNone, error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? State::kBusy
                                                                            : State::kNoLocks};
}

// Closing lets go, and the last close removes the file.
void FileLock::Close() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

}  // namespace zwerk::file_io
