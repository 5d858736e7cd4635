/*
 * Finds one named folder in the text of a user-dirs.dirs file by walking its lines, undoing the
 * quoting and resolving the path against the home folder.
 */
#include "launch/user_dirs.h"

#include <string>

namespace zwerk::launch {

std::optional<std::filesystem::path> UserDir(std::string_view text, std::string_view name,
                                             const std::filesystem::path& home) {
  std::optional<std::filesystem::path> found;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Moves past the line before any test, so that each continue below still makes progress.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    // The length test needs room for both quotes; without it a lone opening quote would count as
    // the closing one and the length below would wrap around.
    if (!line.starts_with(name) || line.substr(name.size()).substr(0, 2) != "=\"" ||
        line.size() < name.size() + 3 || line.back() != '"')
      continue;
    std::string value(line.substr(name.size() + 2, line.size() - name.size() - 3));
    // The file's own escapes: a backslash keeps the next character.
    std::string path;
    for (std::size_t i = 0; i < value.size(); ++i)
      path += value[i] == '\\' && i + 1 < value.size() ? value[++i] : value[i];
    if (path == "$HOME" || path.starts_with("$HOME/")) {
      if (home.empty()) continue;
      // Skips the slash too, because joining an absolute path would discard home. "$HOME" alone
      // has 5 characters, hence the min.
      found = (home / path.substr(std::min<std::size_t>(path.size(), 6))).lexically_normal();
    } else if (path.starts_with("/")) {
      found = std::filesystem::path(path).lexically_normal();
    }
    // The last line for the name wins, as when the shell reads the file.
  }
  return found;
}

}  // namespace zwerk::launch
