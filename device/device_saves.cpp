// Saves under the save folder's lock: waiting for another game's, and never
// writing a merge over a file it was not made from.
#include <chrono>
#include <iostream>
#include <optional>
#include <utility>

#include "device/device.h"
#include "device/integer_text.h"
#include "os/file_io.h"
#include "os/terminal_text.h"

namespace zwerk {

namespace {

using Clock = std::chrono::steady_clock;

// A save takes milliseconds: a wait shorter than this is not worth a word.
constexpr auto kQuietWait = std::chrono::milliseconds(250);
// How often a waiting save tries the lock again.
constexpr host::Nanos kLockLook = 20'000'000;
// A file that changes under every merge is being written by something that
// takes no lock; past this many merges the save gives up rather than race it.
constexpr int kMergeTries = 20;

const char* const kWaitNotice = "waiting for another game's save";

// The file's bytes as they are now, or nothing when it is not a plain file
// that can be read.
std::optional<std::string> ReadNow(const std::filesystem::path& path, std::size_t bound) {
  std::vector<std::uint8_t> bytes;
  if (!file_io::ReadPlainFile(path, bound, bytes).empty()) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

void Device::HoldSaveLock() {
  saveLock_ = file_io::FileLock::Try(saveDir_);
  if (saveLock_.state() == file_io::FileLock::State::kNoLocks) {
    // Nothing to wait for here; each save still checks, right before it
    // lands, that it was made from the file it replaces.
    if (!std::exchange(toldNoLocks_, true))
      std::cerr << programName_ << ": the save folder " << ForTerminal(saveDir_.string(), 4096)
                << " takes no lock: saves go on without one\n";
    return;
  }
  const Clock::time_point start = Clock::now();
  const Clock::time_point giveUp = start + std::chrono::nanoseconds(lockPatience_);
  bool told = false, closing = false;
  while (saveLock_.state() == file_io::FileLock::State::kBusy) {
    const Clock::time_point now = Clock::now();
    if (closing || now >= giveUp) {
      if (told) host_.Notice("");
      Fatal(closing ? "Save given up: another game holds the save folder"
                    : "Save folder held by another game for too long",
            saveDir_.string());
    }
    if (!told && now - start >= kQuietWait) {
      told = true;
      std::cerr << programName_ << ": " << kWaitNotice << " in "
                << ForTerminal(saveDir_.string(), 4096) << '\n';
      host_.Notice(kWaitNotice);
    }
    closing = host_.WaitOutside(kLockLook);
    saveLock_ = file_io::FileLock::Try(saveDir_);
  }
  if (told) {
    host_.Notice("");
    std::cerr << programName_ << ": saving, the other game's save ended\n";
  }
}

void Device::SaveMerged(std::string_view name, std::size_t bound, const MergeBytes& merge,
                        const std::function<void()>& afterward) {
  const std::filesystem::path path = PathOf(name);
  HoldSaveLock();
  struct LetGo {
    file_io::FileLock& lock;
    ~LetGo() { lock.Release(); }
  } letGo{saveLock_};
  std::string& known = savedBytes_[std::string(name)];
  for (int merges = 1;; ++merges) {
    const std::optional<std::string> found = ReadNow(path, bound);
    const std::string bytes = merge(found && *found != known ? &*found : nullptr);
    const file_io::Cause cause =
        file_io::ReplaceFile(path, bytes, [&] { return ReadNow(path, bound) == found; });
    if (cause.empty()) {
      known = bytes;
      if (afterward) afterward();
      return;
    }
    if (cause != file_io::kChangedMeanwhile || merges == kMergeTries) Fatal(cause, path.string());
  }
}

void Device::SaveIntegers(std::string_view name, std::size_t count, const MergeIntegers& merge,
                          const std::function<void()>& afterward) {
  SaveMerged(
      name, kIntegerFileBound,
      [&](const std::string* theirs) {
        std::optional<std::vector<std::int16_t>> values;
        if (theirs) values = ParseIntegers(*theirs, count);
        return FormatIntegerLine(merge(values));
      },
      afterward);
}

void Device::WriteIntegers(std::string_view name, std::span<const std::int16_t> values) {
  SaveMerged(name, kIntegerFileBound,
             [&](const std::string*) { return FormatIntegerLine(values); });
}

}  // namespace zwerk
