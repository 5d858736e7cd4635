#pragma once
// What each system's file (game_folders_posix.cpp, game_folders_windows.cpp)
// gives the folder rules they share: its words and where its install keeps
// the art; the surroundings themselves and CheckSaveFolder come from there too.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "launch/game_folders.h"

namespace zwerk::launch::system {

// The install's art folder from the program's folder; empty where the art
// lies only beside the program.
std::string_view ShareFromBin();

// Why no save folder could be named, as the player would fix it.
std::string_view WithoutSaveFolder();

}  // namespace zwerk::launch::system

namespace zwerk::launch {

// The user's config folder, where user-dirs.dirs and the settings lie.
std::optional<std::filesystem::path> ConfigFolder(const Surroundings& around);

// A system call's failure at `place`, in the words of the fatal-error screen.
FolderProblem ProblemOf(int err, const std::filesystem::path& place);

}  // namespace zwerk::launch
