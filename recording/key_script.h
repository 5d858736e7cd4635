#pragma once
// Key scripts: one timed press a line, "DELAY KEY".
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/headless_host.h"

namespace zwerk::recording {

// A line the parser cannot read; `line` is 1-based.
struct KeyScriptError : std::runtime_error {
  KeyScriptError(int lineNumber, const std::string& message)
      : std::runtime_error("line " + std::to_string(lineNumber) + ": " + message),
        line(lineNumber) {}
  int line;
};

// The key string a KEY name stands for; an empty string is a modifier alone.
std::optional<std::string> KeyStringOf(std::string_view name);

// Presses at absolute times: each line's DELAY counts from the line before,
// in milliseconds with up to six decimals.
std::vector<HeadlessHost::ScriptedKey> ParseKeyScript(std::istream& in);

// The name a script gives a key string: the key's own name where there is
// one, the character itself, else Char:N or Scan:N. KeyStringOf reads it back.
std::string KeyNameOf(std::string_view keyString);

// One script line: a press `delay` after the one before.
std::string KeyScriptLine(host::Nanos delay, std::string_view keyString);

}  // namespace zwerk::recording
