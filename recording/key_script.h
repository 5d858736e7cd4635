#pragma once
// Key scripts: one timed press a line, "DELAY KEY".
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "device/host.h"

namespace zwerk::recording {

// A line the parser cannot read; `line` is 1-based.
struct KeyScriptError : std::runtime_error {
  KeyScriptError(std::int64_t lineNumber, const std::string& message)
      : std::runtime_error("line " + std::to_string(lineNumber) + ": " + message),
        line(lineNumber) {}
  std::int64_t line;
};

// Far more than any recording holds (a key a second for eleven days), so a
// script that is no script (a device, a file of garbage) is refused early.
inline constexpr std::int64_t kMaxKeyScriptLines = 1'000'000;
inline constexpr std::size_t kMaxKeyScriptLineBytes = 1024;

// The key string a KEY name stands for; an empty string is a modifier alone.
std::optional<std::string> KeyStringOf(std::string_view name);

// Presses at absolute times: each line's DELAY counts from the line before,
// in milliseconds with up to six decimals.
// Refuses a line longer than kMaxKeyScriptLineBytes or a script longer than
// kMaxKeyScriptLines, quoting what it refuses as a terminal prints it safely.
std::vector<host::TimedKey> ParseKeyScript(std::istream& in);

// A key script file that cannot be read or parsed; the message names it.
struct KeyScriptFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Reads and parses the script in `file` (a plain file, a pipe, a device).
std::vector<host::TimedKey> ReadKeyScriptFile(const std::filesystem::path& file);

// The name a script gives a key string: the key's own name where there is
// one, the character itself, else Char:N or Scan:N. KeyStringOf reads it back.
std::string KeyNameOf(std::string_view keyString);

// A delay as a script writes it: milliseconds with up to six decimals, at
// most `maxMs`; nothing for any other text.
std::optional<host::Nanos> ParseDelay(std::string_view text, std::int64_t maxMs);
// The same, written: as few decimals as the nanoseconds need.
std::string DelayText(host::Nanos delay);

// One script line: a press `delay` after the one before.
std::string KeyScriptLine(host::Nanos delay, std::string_view keyString);

}  // namespace zwerk::recording
