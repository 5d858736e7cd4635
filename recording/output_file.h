#pragma once
// A file a program writes as the game plays (--trace, --record). It is
// checked before anything starts but opened, and so emptied, only when the
// game starts; a write that fails is said once on stderr and ends that
// file's writing while the game plays on.
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace zwerk::recording {

struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Why `path` could not be written, found without touching it (empty when it
// can): a folder, a file the player may not write, a missing folder.
std::string WhyNotWritable(const std::filesystem::path& path);

class OutputFile {
 public:
  // Opens `path`, emptying it; throws OutputError naming `option` and the path.
  // Messages start with `program`.
  OutputFile(std::string program, std::string option, const std::filesystem::path& path);
  // Writes to `fd`, open already, and closes it at the end; -1 (nothing to
  // write to, as for a program started with no standard output) takes
  // everything without writing it. Messages start with `prefix`.
  OutputFile(std::string prefix, int fd);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& stream() { return stream_; }
  // Flushes and closes, saying so once if that fails.
  void Close();
  // A write failed (a full disk, a file-size limit); a reader that has gone
  // away from a pipe is no failure of ours.
  bool failed() const;

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer_;
  std::ostream stream_;
};

}  // namespace zwerk::recording
