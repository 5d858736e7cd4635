#pragma once
// A lock that programs sharing a folder take around a save, so two games on
// one save folder never write over what the other has just saved.
#include <cstdint>
#include <filesystem>

namespace zwerk::file_io {

class FileLock {
 public:
  // Waits for the lock on `path` (a folder or a file) a few seconds at most.
  // Where it cannot be had (a file system without locks, a holder that never
  // lets go) the object holds nothing and the save goes on unlocked: losing a
  // race is better than never saving.
  explicit FileLock(const std::filesystem::path& path);
  ~FileLock();
  FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  FileLock& operator=(FileLock&&) = delete;

  bool held() const { return handle_ != kNone; }

 private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;
};

}  // namespace zwerk::file_io
