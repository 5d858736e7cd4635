#pragma once
// The window's icon, written beside the art by the art generator and read by
// the window: 64x64 pixels as raw RGBA bytes, so no picture decoder is needed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "os/file_io.h"

namespace zwerk::host {

inline constexpr const char* kWindowIconFile = "zwerk-day-icon.rgba";
inline constexpr int kWindowIconSize = 64;
inline constexpr std::size_t kWindowIconBytes = std::size_t{kWindowIconSize} * kWindowIconSize * 4;

// The icon's pixels from `file`, read as every art file is (a plain file
// only, never waiting on a pipe or a device), or why there are none: the
// read's cause, or a file that is not the icon's size.
file_io::Cause ReadWindowIcon(const std::filesystem::path& file, std::vector<std::uint8_t>& rgba);

}  // namespace zwerk::host
