#pragma once
// Screenshots: the frame as a 320x200 PNG at its own palette, and in the 4:3
// shape also a 1600x1200 copy of whole 5x6 pixels, named by date and time.
#include <ctime>
#include <filesystem>
#include <vector>

#include "device/frame.h"
#include "host/scaling.h"

namespace zwerk::host {

// Writes into `folder` (made if missing) and returns the files written.
// Throws std::runtime_error or std::filesystem::filesystem_error on failure.
std::vector<std::filesystem::path> SaveScreenshot(const Frame& frame,
                                                  const std::filesystem::path& folder,
                                                  Aspect aspect, std::time_t when);

}  // namespace zwerk::host
