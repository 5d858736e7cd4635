#pragma once
// The desktop's own folders as desktops keep them: lines such as
// XDG_PICTURES_DIR="$HOME/Pictures" in the config folder's user-dirs.dirs.
#include <filesystem>
#include <optional>
#include <string_view>

namespace zwerk::launch {

// The folder that `text` (a user-dirs.dirs file) gives `name` (e.g.
// "XDG_PICTURES_DIR"), read as the desktop reads it: "$HOME/..." below
// `home`, or an absolute path. Nothing for a missing or malformed line.
std::optional<std::filesystem::path> UserDir(std::string_view text, std::string_view name,
                                             const std::filesystem::path& home);

}  // namespace zwerk::launch
