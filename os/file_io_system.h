#pragma once
// What each system's file (file_io_posix.cpp, file_io_windows.cpp) gives the
// file services they share: the few calls that differ, nothing else.
#include <sys/types.h>

#include <filesystem>
#include <span>
#include <string_view>

namespace zwerk::file_io::system {

// An errno this system has that the shared table does not name, in the
// fatal-error screen's words.
struct CauseWords {
  int err;
  std::string_view cause;
};
std::span<const CauseWords> OwnCauses();

// Opens a new file for writing, never one that exists or a link planted at
// the name; -1 with errno otherwise.
int OpenNew(const std::filesystem::path& path, mode_t mode);
int Close(int fd);

// This program's process id, and whether the process `pid` still runs (a
// process that cannot be asked counts as running).
long long ThisProcess();
bool ProcessRuns(long long pid);

// Moves `temp` to `target` unless something already has that name, in which
// case `temp` is removed; 0, EEXIST or the errno of the failure.
int MoveUnlessTaken(const std::filesystem::path& temp, const std::filesystem::path& target);

}  // namespace zwerk::file_io::system
