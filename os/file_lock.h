#pragma once
// A lock that programs sharing a folder take around a save, so two games on
// one save folder never write over what the other has just saved. Only the
// system's call lives here: how long to wait, and what to tell the player
// meanwhile, is the device's (Device::SaveMerged).
#include <cstdint>
#include <filesystem>

namespace zwerk::file_io {

class FileLock {
 public:
  enum class State {
    kNone,     // never tried, or let go
    kHeld,     // ours until released
    kBusy,     // another program holds it: try again later
    kNoLocks,  // this folder takes no lock at all (a file system without locks)
  };

  // Holds nothing: a lock that was never tried.
  FileLock() = default;
  // One try for the lock on folder `path`; never waits.
  static FileLock Try(const std::filesystem::path& path);

  ~FileLock() { Release(); }
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  bool held() const { return state_ == State::kHeld; }
  // Lets go now (nothing when not held): before anything that may wait long.
  void Release();

 private:
  static constexpr std::intptr_t kNone = -1;
  FileLock(std::intptr_t handle, State state) : handle_(handle), state_(state) {}
  void Close();  // the system's part of Release

  std::intptr_t handle_ = kNone;
  State state_ = State::kNone;
};

}  // namespace zwerk::file_io
