// The temporary files a save writes before it moves the new bytes into place,
// named after their writer so that a later save can remove what a killed one
// left behind.
#include <atomic>
#include <cerrno>
#include <chrono>

#include "device/file_io.h"
#include "device/file_io_system.h"
#include "device/utf8_path.h"

namespace zwerk::file_io {

namespace fs = std::filesystem;

namespace {

// A temporary file's name: the saved file's, the writer's pid, a count and a salt.
std::string TemporaryName(const std::string& name, unsigned count, long long salt) {
  return "." + name + "." + std::to_string(system::ThisProcess()) + "-" + std::to_string(count) +
         "-" + std::to_string(salt) + ".new";
}

// The pid in a temporary name of `name`'s, or 0 for any other name.
long long WriterOf(std::string_view file, const std::string& name) {
  const std::string prefix = "." + name + ".";
  if (!file.starts_with(prefix) || !file.ends_with(".new")) return 0;
  file = file.substr(prefix.size(), file.size() - prefix.size() - 4);
  int parts = 0;
  bool digits = false;
  long long pid = 0;
  for (const char c : file) {
    if (c == '-' && digits) {
      ++parts, digits = false;
    } else if (c >= '0' && c <= '9') {
      if (parts == 0 && (pid = pid * 10 + (c - '0')) > 0x7FFFFFFF) return 0;
      digits = true;
    } else {
      return 0;
    }
  }
  return parts == 2 && digits ? pid : 0;
}

}  // namespace

int CreateTemporary(const fs::path& folder, const fs::path& name, mode_t mode, fs::path& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto salt = std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF;
    temp = folder / Utf8Path(TemporaryName(Utf8Text(name), counter++, salt));
    const int fd = system::OpenNew(temp, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void RemoveStaleTemporaries(const fs::path& folder, const fs::path& name) {
  const std::string saved = Utf8Text(name);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const long long writer = WriterOf(Utf8Text(it->path().filename()), saved);
    if (writer <= 0 || writer == system::ThisProcess() || system::ProcessRuns(writer)) continue;
    std::error_code gone;
    if (fs::is_regular_file(it->symlink_status(gone))) fs::remove(it->path(), gone);
  }
}

}  // namespace zwerk::file_io
