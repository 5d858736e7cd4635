#include "host/window_icon.h"

#include <string>

namespace zwerk::host {

file_io::Cause ReadWindowIcon(const std::filesystem::path& file, std::vector<std::uint8_t>& rgba) {
  // One byte more than an icon holds tells a file too long from one just right.
  if (file_io::Cause cause = file_io::ReadPlainFile(file, kWindowIconBytes + 1, rgba);
      !cause.empty())
    return cause;
  if (rgba.size() == kWindowIconBytes) return {};
  const std::string wanted = std::to_string(kWindowIconBytes);
  const std::string size = rgba.size() > kWindowIconBytes
                               ? "larger than " + wanted + " bytes"
                               : std::to_string(rgba.size()) + " bytes, not " + wanted;
  rgba.clear();
  return "not a " + std::to_string(kWindowIconSize) + "x" + std::to_string(kWindowIconSize) +
         " icon (" + size + ")";
}

}  // namespace zwerk::host
