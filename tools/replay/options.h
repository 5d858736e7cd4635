#pragma once
// The command line of zwerk-replay.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zwerk::replay {

// A command line the driver cannot run; main turns it into exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Shot {
  std::int64_t atMs;
  std::filesystem::path file;
};

struct Options {
  static constexpr std::int64_t kDefaultUntilMs = 600'000;

  std::filesystem::path dataDir = ".";
  std::optional<std::filesystem::path> saveDir;
  std::optional<std::filesystem::path> keysFile;
  std::int64_t untilMs = kDefaultUntilMs;
  std::optional<std::int64_t> closeAtMs;
  std::optional<std::filesystem::path> traceFile;
  std::vector<Shot> shots;
  std::vector<std::int64_t> textAtMs;
  std::optional<std::filesystem::path> finalShot;
  bool finalText = false;
  std::optional<std::filesystem::path> verifyFile;
  bool help = false;
};

// Throws UsageError naming the first thing wrong.
Options ParseOptions(const std::vector<std::string>& args);

// A whole number of milliseconds, at most a thousand years of virtual time.
// Throws UsageError that names `what`.
std::int64_t ParseMilliseconds(const std::string& text, const std::string& what);

std::string UsageText();
// Usage plus what every option does and the rules of the virtual clock.
std::string HelpText();

}  // namespace zwerk::replay
