#pragma once
// What the fuzz targets share: a scratch folder for the file under test, and a
// device on the headless host that can end in the fatal-error screen.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/device.h"
#include "host/headless/headless_host.h"
#include "os/terminal_text.h"
#include "tests/support/exit_status.h"

namespace zwerk::fuzz {

// Stops the run at once, so libFuzzer saves the input that broke a promise.
#define ZWERK_FUZZ_CHECK(condition) \
  do {                              \
    if (!(condition)) ::abort();    \
  } while (0)

inline const std::filesystem::path& ScratchFolder() {
  // Never destroyed, so the removal at exit still finds the name.
  static const std::filesystem::path* const folder = [] {
    // In memory where the system has it: every input is written once.
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string name = std::string(base) + "/zwerk-fuzz-XXXXXX";
    if (!::mkdtemp(name.data())) ::abort();
    // The fatal-error procedure tells stderr too; at thousands of inputs a
    // second that is only noise.
    std::cerr.rdbuf(nullptr);
    return new std::filesystem::path(name);
  }();
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*folder, ec);
    });
    return true;
  }();
  (void)removedAtExit;
  return *folder;
}

// A command line from the input: its arguments, split at NUL bytes, after a
// program name.
inline std::vector<std::string> ArgsOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  return args;
}

// A message that reaches the terminal as it is: no byte of it would be
// escaped, so no argument's control bytes or broken UTF-8 came through raw.
inline bool SafeOnTerminal(std::string_view message) {
  return ForTerminal(message, message.size()) == message;
}

inline void WriteScratch(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(ScratchFolder() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) ::abort();
}

// A fresh device in the scratch folder whose fatal-error screen a key ends.
// A refusal as the player reads it: one line of plain characters, a bounded
// piece of what was refused.
inline void CheckRefusal(std::string_view message) {
  for (const char c : message) ZWERK_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  ZWERK_FUZZ_CHECK(message.size() < 600);
}

struct Machine {
  Machine() : device(host, ScratchFolder()) {
    // The first just after the fatal-error pause, so the key wait ends at
    // once; the later ones in case the pause ever grows.
    constexpr host::Nanos kKeysAt[] = {600'000'000, 3'000'000'000, 9'000'000'000};
    for (const host::Nanos at : kKeysAt) host.Press(at, "\r");
    host.StopAt(10'000'000'000);
  }
  // -1 when `body` returns, else the exit status it ended the program with.
  template <typename Body>
  int Run(Body&& body) {
    return test::ExitStatusOf(body);
  }
  HeadlessHost host;
  Device device;
};

// What a fatal error prints over the frame: the pixels it sets, found once by
// printing it over two frames of different colours.
class FatalOverlay {
 public:
  FatalOverlay(std::string_view message, std::string_view place) {
    const Frame a = Printed(0x11, message, place), b = Printed(0x22, message, place);
    for (std::size_t i = 0; i < a.bytes.size(); ++i)
      if (a.bytes[i] == b.bytes[i]) pixels_.push_back({i, a.bytes[i]});
  }
  // The frame a fatal error leaves when it starts from `frame`.
  void PrintOver(Frame& frame) const {
    for (const auto& [at, value] : pixels_) frame.bytes[at] = value;
  }

 private:
  static Frame Printed(std::uint8_t fill, std::string_view message, std::string_view place) {
    Machine m;
    m.device.mutableFrame().bytes.fill(fill);
    m.Run([&] { m.device.Fatal(message, place); });
    return m.device.frame();
  }
  std::vector<std::pair<std::size_t, std::uint8_t>> pixels_;
};

inline bool SameScreen(const Frame& a, const Frame& b) {
  return a.bytes == b.bytes && a.palette == b.palette;
}

}  // namespace zwerk::fuzz
