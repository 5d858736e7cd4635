/*
 * Joins a std::ostream to a file descriptor through a block of 8192 bytes. Text collects in the
 * block until a flush, a full block or a close makes Drain write it out. An error on the way goes
 * to Stop, which prints the message and sets the flags that later writes and failed() look at. The
 * buffer owns the descriptor and closes it.
 */
#include "recording/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <streambuf>
#include <vector>

#include "os/file_io.h"
#include "os/terminal_text.h"
#include "recording/output_open.h"

namespace zwerk::recording {

namespace fs = std::filesystem;

// Writes through to the descriptor at every flush (and when full); after the
// first failure it says so once and takes everything without writing it.
class OutputFile::Buffer : public std::streambuf {
 public:
  Buffer(int fd, std::string prefix) : fd_(fd), prefix_(std::move(prefix)), bytes_(8192) {
    setp(bytes_.data(), bytes_.data() + bytes_.size());
  }
  ~Buffer() override { Close(); }

  // A second call does nothing, since fd_ is -1 by then, so the destructor may follow an explicit
  // Close.
  void Close() {
    if (fd_ < 0) return;
    Drain();
    // Some write errors are told only by close; after an earlier failure no second message is
    // printed.
    if (::close(fd_) != 0 && !stopped_) Stop(errno);
    fd_ = -1;
  }
  bool failed() const { return failed_; }

 protected:
  int_type overflow(int_type c) override {
    // Drain resets the block even when nothing can be written, so there is room for `c` below.
    Drain();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    Drain();
    return 0;  // the stream stays good: the failure was told here, once
  }

 private:
  void Drain() {
    const char* at = pbase();
    while (!stopped_ && fd_ >= 0 && at < pptr()) {
      const ssize_t n = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        Stop(n < 0 ? errno : EIO);
        break;
      }
      // write may take only part of the bytes; the loop goes on with the rest.
      at += n;
    }
    setp(bytes_.data(), bytes_.data() + bytes_.size());
  }

  void Stop(int err) {
    stopped_ = true;
    if (err == EPIPE) {
      std::cerr << prefix_ << ": its reader has gone; nothing more is written to it\n";
    } else {
      failed_ = true;
      std::cerr << prefix_ << ": " << file_io::CauseOf(err) << "; the rest is not written\n";
    }
  }

  int fd_;
  std::string prefix_;
  std::vector<char> bytes_;
  bool stopped_ = false, failed_ = false;
};

namespace {

int OpenOrThrow(const std::string& program, const std::string& option, const fs::path& path) {
  const int fd = OpenEmptied(path);
  if (fd < 0)
    throw OutputError(program + ": " + option + " " + ForTerminal(path.string()) + ": " +
                      file_io::CauseOf(errno));
  return fd;
}

}  // namespace

OutputFile::OutputFile(std::string program, std::string option, const fs::path& path)
    : buffer_(std::make_unique<Buffer>(OpenOrThrow(program, option, path),
                                       program + ": " + option + " " + ForTerminal(path.string()))),
      stream_(buffer_.get()) {}

OutputFile::OutputFile(std::string prefix, int fd)
    : buffer_(std::make_unique<Buffer>(fd, std::move(prefix))), stream_(buffer_.get()) {}

// Defined here because unique_ptr needs the whole Buffer type to destroy it; ~Buffer then writes
// out what is left.
OutputFile::~OutputFile() = default;

void OutputFile::Close() {
  stream_.flush();
  buffer_->Close();
}

bool OutputFile::failed() const { return buffer_->failed(); }

}  // namespace zwerk::recording
