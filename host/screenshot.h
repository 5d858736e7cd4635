#pragma once
// Screenshots: the frame as a 320x200 PNG at its own palette, and in the 4:3
// shape also a 1600x1200 copy of whole 5x6 pixels, named by date and time.
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "device/frame.h"
#include "host/scaling.h"

namespace zwerk::host {

// A screenshot not taken: what() names the file or folder, for the log;
// cause() says why in a few words, for the window's title.
class ScreenshotError : public std::runtime_error {
 public:
  ScreenshotError(const std::string& what, std::string cause)
      : std::runtime_error(what), cause_(std::move(cause)) {}
  const std::string& cause() const { return cause_; }

 private:
  std::string cause_;
};

// Writes into `folder` (made if missing) and returns the files written.
// Throws ScreenshotError, leaving no part of a picture behind.
std::vector<std::filesystem::path> SaveScreenshot(const Frame& frame,
                                                  const std::filesystem::path& folder,
                                                  settings::Aspect aspect, std::time_t when);

}  // namespace zwerk::host
