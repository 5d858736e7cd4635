// The temporary files a save writes before it moves the new bytes into place,
// named after their writer so that a later save can remove what a killed one
// left behind.
#include <atomic>
#include <cerrno>
#include <chrono>

#include "os/file_io.h"
#include "os/file_io_system.h"
#include "os/utf8_path.h"

namespace zwerk::file_io {

namespace fs = std::filesystem;

namespace {

// Who wrote a temporary file: its process, and that process's own salt,
// which tells it from an earlier process given the same id (Wine hands the
// same id to one program after another).
struct Writer {
  long long pid = 0;
  long long salt = 0;
  bool operator==(const Writer&) const = default;
};

const Writer& ThisWriter() {
  static const Writer writer{
      system::ThisProcess(),
      std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF};
  return writer;
}

// A temporary file's name: the saved file's, the writer's pid, a count and its salt.
std::string TemporaryName(const std::string& name, unsigned count) {
  return "." + name + "." + std::to_string(system::ThisProcess()) + "-" + std::to_string(count) +
         "-" + std::to_string(ThisWriter().salt) + ".new";
}

// The writer named in a temporary name of `name`'s; a pid of 0 for any other name.
Writer WriterOf(std::string_view file, const std::string& name) {
  const std::string prefix = "." + name + ".";
  if (!file.starts_with(prefix) || !file.ends_with(".new")) return {};
  file = file.substr(prefix.size(), file.size() - prefix.size() - 4);
  long long parts[3] = {0, 0, 0};
  int part = 0;
  bool digits = false;
  for (const char c : file) {
    if (c == '-' && digits && part < 2) {
      ++part, digits = false;
    } else if (c >= '0' && c <= '9') {
      // A pid fits 31 bits, a count and a salt 32.
      if ((parts[part] = parts[part] * 10 + (c - '0')) > (part == 0 ? 0x7FFFFFFF : 0xFFFFFFFF))
        return {};
      digits = true;
    } else {
      return {};
    }
  }
  return part == 2 && digits ? Writer{parts[0], parts[2]} : Writer{};
}

}  // namespace

int CreateTemporary(const fs::path& folder, const fs::path& name, mode_t mode, fs::path& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = folder / Utf8Path(TemporaryName(Utf8Text(name), counter++));
    const int fd = system::OpenNew(temp, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void RemoveStaleTemporaries(const fs::path& folder, const fs::path& name) {
  const std::string saved = Utf8Text(name);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const Writer writer = WriterOf(Utf8Text(it->path().filename()), saved);
    if (writer.pid <= 0 || writer == ThisWriter()) continue;
    // Our own id with another salt: a process that had the id before us.
    if (writer.pid != ThisWriter().pid && system::ProcessRuns(writer.pid)) continue;
    std::error_code gone;
    if (fs::is_regular_file(it->symlink_status(gone))) fs::remove(it->path(), gone);
  }
}

}  // namespace zwerk::file_io
