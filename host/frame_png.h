#pragma once
#include <filesystem>

#include "device/frame.h"

namespace zwerk {

// The visible 320x200 frame in its current palette.
void WriteFramePng(const std::filesystem::path& path, const Frame& frame);

}  // namespace zwerk
