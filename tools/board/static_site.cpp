#include "tools/board/static_site.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <utility>

#include "tools/board/text_forms.h"

namespace zwerk::board {

namespace {

// Larger than the whole page build; a file beyond it is no file of the site.
constexpr off_t kMaxSiteFile = 64 << 20;

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".wasm", "application/wasm"},
    {".css", "text/css"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".png", "image/png"},
    {".tar", "application/x-tar"},
    {".keys", "text/plain; charset=utf-8"},
}};

std::string TypeOf(std::string_view name) {
  for (const auto& [ending, type] : kTypes)
    if (name.ends_with(ending)) return std::string(type);
  return "application/octet-stream";
}

}  // namespace

std::optional<SiteFile> ReadSiteFile(const std::filesystem::path& site, std::string_view path) {
  std::optional<std::string> name = UrlDecode(path);
  if (!name || name->find('\0') != std::string::npos) return std::nullopt;
  if (name->empty() || name->back() == '/') *name += "index.html";
  // Each part a plain name: no "..", no hidden files, no empty parts.
  std::string_view rest = *name;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part.empty() || part.front() == '.') return std::nullopt;
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  const std::filesystem::path file = site / *name;
  // Never waits on a pipe and follows no link at the last part.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  SiteFile out;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxSiteFile;
  if (ok) {
    out.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (ok && got < out.bytes.size()) {
      const ssize_t n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
      if (n <= 0)
        ok = false;
      else
        got += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  out.type = TypeOf(*name);
  return out;
}

}  // namespace zwerk::board
