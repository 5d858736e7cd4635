#pragma once
// A path from text in UTF-8: a command line, a variable, a folder the system
// named. POSIX takes the bytes as they are; Windows would read a plain
// std::string in its own code page and lose every non-ASCII name.
#include <filesystem>
#include <string>
#include <string_view>

namespace zwerk {

inline std::filesystem::path Utf8Path(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace zwerk

namespace zwerk {

// A path as UTF-8 text, for a message or a name made from it: the inverse of
// Utf8Path, where path::string() would give Windows' own code page.
inline std::string Utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

}  // namespace zwerk
