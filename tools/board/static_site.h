#pragma once
// The page build's files, read for each request from the site folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zwerk::board {

struct SiteFile {
  std::string type;
  std::string bytes;
};

// The file `path` names under `site` ("" and a path ending in / name its
// index.html); nothing for a name with "..", a NUL or a hidden part, a link,
// or anything but a plain file (a folder, a pipe, a device).
std::optional<SiteFile> ReadSiteFile(const std::filesystem::path& site, std::string_view path);

}  // namespace zwerk::board
