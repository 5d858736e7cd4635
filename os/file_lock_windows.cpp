// The save lock on Windows: an exclusive lock on a hidden file in the folder,
// which Windows deletes when the last program holding it lets go, so nothing
// is left behind in the player's folder.
#include <windows.h>

#include "os/file_lock.h"

namespace zwerk::file_io {

namespace {

constexpr int kTries = 300;     // 3 seconds: a save takes milliseconds
constexpr DWORD kPauseMs = 10;  // between tries

// Far past the end of the (empty) file: a range no one reads.
constexpr DWORD kRangeLow = 0xFFFFFFF0, kRangeHigh = 0x7FFFFFFF;

}  // namespace

FileLock::FileLock(const std::filesystem::path& path) {
  const std::filesystem::path file = path / ".zwerk-day.lock";
  for (int attempt = 0; attempt < kTries; ++attempt) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      OVERLAPPED at{};
      at.Offset = kRangeLow;
      at.OffsetHigh = kRangeHigh;
      if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        handle_ = reinterpret_cast<std::intptr_t>(handle);
        return;
      }
      const DWORD error = GetLastError();
      CloseHandle(handle);
      if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) return;  // no locks here
    } else if (const DWORD error = GetLastError();
               error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) {
      return;  // a folder that takes no file: saves go on unlocked
    }
    // Held, or the last holder's file still on its way out.
    Sleep(kPauseMs);
  }
}

FileLock::~FileLock() {
  // Closing lets go, and the last close removes the file.
  if (handle_ != kNone) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace zwerk::file_io
