#include "recording/key_script.h"

#include <charconv>
#include <fstream>
#include <utility>

#include "device/key_string.h"
#include "os/terminal_text.h"

namespace zwerk::recording {

namespace {

// Keys that type a character give that character.
constexpr std::pair<std::string_view, char> kTypingKeys[] = {
    {"Enter", '\r'}, {"Esc", '\x1b'}, {"Space", ' '}, {"Backspace", '\b'}, {"Tab", '\t'},
};

// Keys that type none give the byte 0 and their scan code.
constexpr std::pair<std::string_view, unsigned char> kScanCodeKeys[] = {
    {"Up", 72},   {"Down", 80}, {"Left", 75}, {"Right", 77}, {"Home", 71}, {"End", 79},
    {"PgUp", 73}, {"PgDn", 81}, {"Ins", 82},  {"Del", 83},   {"F1", 59},   {"F2", 60},
    {"F3", 61},   {"F4", 62},   {"F5", 63},   {"F6", 64},    {"F7", 65},   {"F8", 66},
    {"F9", 67},   {"F10", 68},  {"F11", 133}, {"F12", 134},
};

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
// A delay this long is no script anyone means.
constexpr std::int64_t kMaxDelayMs = 1'000'000'000;
// The script's last press must stay well inside 64-bit nanoseconds (about 100 years).
constexpr host::Nanos kMaxPressAt = 3'000'000'000'000'000'000;

}  // namespace

namespace {

// "Char:N" (the byte N) and "Scan:N" (0 and the scan code N), for keys no
// other name covers: 0 to 255.
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size()) return std::nullopt;
  int value = -1;
  const char* end = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(name.data() + prefix.size(), end, value);
  if (ec != std::errc() || ptr != end || value < 0 || value > 255) return std::nullopt;
  return value;
}

constexpr std::string_view kCharPrefix = "Char:", kScanPrefix = "Scan:";

}  // namespace

// Milliseconds with up to six decimals, as nanoseconds.
std::optional<host::Nanos> ParseDelay(std::string_view text, std::int64_t maxMs) {
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  std::int64_t ms = -1;
  auto [ptr, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), ms);
  if (whole.empty() || whole.front() == '-' || ec != std::errc() ||
      ptr != whole.data() + whole.size() || ms > maxMs)
    return std::nullopt;
  std::int64_t nanos = ms * 1'000'000;
  if (dot != std::string_view::npos) {
    const std::string_view fraction = text.substr(dot + 1);
    if (fraction.empty() || fraction.size() > 6) return std::nullopt;
    std::int64_t scale = 100'000;
    for (const char c : fraction) {
      if (c < '0' || c > '9') return std::nullopt;
      nanos += (c - '0') * scale;
      scale /= 10;
    }
  }
  return nanos;
}

std::optional<std::string> KeyStringOf(std::string_view name) {
  if (name == "Shift") return std::string();
  if (const auto code = NumberAfter(name, kCharPrefix))
    return std::string(1, static_cast<char>(*code));
  if (const auto code = NumberAfter(name, kScanPrefix))
    return keys::Extended(static_cast<unsigned char>(*code));
  for (const auto& [keyName, typed] : kTypingKeys)
    if (keyName == name) return std::string(1, typed);
  for (const auto& [keyName, scanCode] : kScanCodeKeys)
    if (keyName == name) return keys::Extended(scanCode);
  if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) return std::string(name);
  return std::nullopt;
}

namespace {

// How much of a line a message quotes.
constexpr std::size_t kQuoted = 40;

std::string Quoted(std::string_view text) { return "\"" + ForTerminal(text, kQuoted) + "\""; }

// The next line without its end into `line`, read no further than the bound:
// false at the end of the input. A line too long is refused with a piece of it.
bool NextLine(std::streambuf& in, std::int64_t number, std::string& line) {
  line.clear();
  using Traits = std::streambuf::traits_type;
  for (;;) {
    const Traits::int_type c = in.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) return !line.empty();
    if (c == '\n') return true;
    if (line.size() == kMaxKeyScriptLineBytes)
      throw KeyScriptError(number, "a line longer than " + std::to_string(kMaxKeyScriptLineBytes) +
                                       " bytes: " + Quoted(line));
    line += Traits::to_char_type(c);
  }
}

}  // namespace

std::vector<host::TimedKey> ParseKeyScript(std::istream& in) {
  std::vector<host::TimedKey> script;
  host::Nanos at = 0;
  std::string line;
  std::streambuf* source = in.rdbuf();
  if (!source) return script;
  for (std::int64_t number = 1;; ++number) {
    if (number > kMaxKeyScriptLines) {
      if (!NextLine(*source, number, line)) break;
      throw KeyScriptError(number, "more than " + std::to_string(kMaxKeyScriptLines) +
                                       " lines: no recording is this long");
    }
    if (!NextLine(*source, number, line)) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view rest(line);
    // A byte-order mark, as some editors write at the start of a file.
    if (number == 1 && rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());
    const std::size_t first = rest.find_first_not_of(kBlanks);
    if (first == std::string_view::npos || rest[first] == '#') continue;
    rest.remove_prefix(first);

    const std::size_t delayEnd = std::min(rest.find_first_of(kBlanks), rest.size());
    const std::string_view delayText = rest.substr(0, delayEnd);
    const std::optional<std::int64_t> delay = ParseDelay(delayText, kMaxDelayMs);
    if (!delay)
      throw KeyScriptError(
          number, Quoted(delayText) + " is not a delay in milliseconds (at most six decimals)");

    rest.remove_prefix(delayEnd);
    const std::size_t keyStart = rest.find_first_not_of(kBlanks);
    if (keyStart == std::string_view::npos) throw KeyScriptError(number, "a key is missing");
    rest.remove_prefix(keyStart);
    const std::size_t keyEnd = std::min(rest.find_first_of(kBlanks), rest.size());
    const std::string_view name = rest.substr(0, keyEnd);
    if (rest.find_first_not_of(kBlanks, keyEnd) != std::string_view::npos)
      throw KeyScriptError(number, "one key a line, found more after " + Quoted(name));
    std::optional<std::string> keyString = KeyStringOf(name);
    if (!keyString) throw KeyScriptError(number, "unknown key " + Quoted(name));

    if (*delay > kMaxPressAt - at)
      throw KeyScriptError(number, "the presses add up to more than 100 years");
    at += *delay;
    script.push_back({at, host::KeyEvent{std::move(*keyString)}});
  }
  return script;
}

std::vector<host::TimedKey> ReadKeyScriptFile(const std::filesystem::path& file) {
  // A folder opens as a stream that reads nothing: it would pass for an empty script.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    throw KeyScriptFileError(ForTerminal(file.string()) + ": a folder, not a key script");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw KeyScriptFileError("cannot read the key script " + ForTerminal(file.string()));
  try {
    in.exceptions(std::ios::badbit);  // a read that fails is an error, not the end
    return ParseKeyScript(in);
  } catch (const KeyScriptError& e) {
    throw KeyScriptFileError(ForTerminal(file.string()) + ": " + e.what());
  } catch (const std::ios::failure&) {
    throw KeyScriptFileError("cannot read the key script " + ForTerminal(file.string()));
  }
}

std::string KeyNameOf(std::string_view keyString) {
  if (keyString.empty()) return "Shift";
  if (keyString.size() == 2 && keyString[0] == '\0') {
    const auto scan = static_cast<unsigned char>(keyString[1]);
    for (const auto& [keyName, scanCode] : kScanCodeKeys)
      if (scanCode == scan) return std::string(keyName);
    return std::string(kScanPrefix) + std::to_string(scan);
  }
  const auto byte = static_cast<unsigned char>(keyString[0]);
  for (const auto& [keyName, typed] : kTypingKeys)
    if (static_cast<unsigned char>(typed) == byte) return std::string(keyName);
  // A script line is split at blanks and starts comments with #.
  if (byte > ' ' && byte < 0x7F && byte != '#') return std::string(keyString);
  return std::string(kCharPrefix) + std::to_string(byte);
}

std::string DelayText(host::Nanos delay) {
  std::string text = std::to_string(delay / 1'000'000);
  if (const host::Nanos rest = delay % 1'000'000; rest != 0) {
    std::string fraction = std::to_string(rest);
    fraction.insert(0, 6 - fraction.size(), '0');
    fraction.erase(fraction.find_last_not_of('0') + 1);
    text += "." + fraction;
  }
  return text;
}

std::string KeyScriptLine(host::Nanos delay, std::string_view keyString) {
  return DelayText(delay) + " " + KeyNameOf(keyString) + "\n";
}

}  // namespace zwerk::recording
