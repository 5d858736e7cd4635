/*
 * Turns the text of a key script into key presses at absolute times for the headless host.
 * ParseKeyScript reads the stream a line at a time, adds each delay to a running clock and asks
 * KeyStringOf what the named key gives. The first bad line throws with its line number, so a
 * caller gets the whole script or none of it.
 */
#include "tools/replay/key_script.h"

#include <charconv>
#include <utility>

#include "device/key_string.h"

namespace zwerk::replay {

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
// A delay this long is no script anyone means.
constexpr std::int64_t kMaxDelayMs = 1'000'000'000;
// The script's last press must stay well inside 64-bit nanoseconds (about 100 years).
constexpr host::Nanos kMaxPressAt = 3'000'000'000'000'000'000;

}  // namespace

// Names match exactly, case included. Shift succeeds with an empty string, which is not the
// nullopt of an unknown name. A space has to go by its name, since blanks separate the fields of a
// line.
std::optional<std::string> KeyStringOf(std::string_view name) {
  if (name == "Shift") return std::string();
  for (const auto& [keyName, typed] : kTypingKeys)
    if (keyName == name) return std::string(1, typed);
  for (const auto& [keyName, scanCode] : kScanCodeKeys)
    if (keyName == name) return keys::Extended(scanCode);
  if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) return std::string(name);
  return std::nullopt;
}

std::vector<HeadlessHost::ScriptedKey> ParseKeyScript(std::istream& in) {
  std::vector<HeadlessHost::ScriptedKey> script;
  host::Nanos at = 0;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view rest(line);
    const std::size_t first = rest.find_first_not_of(kBlanks);
    // Skipped lines still count towards the number, so an error points at the line an editor
    // shows.
    if (first == std::string_view::npos || rest[first] == '#') continue;
    rest.remove_prefix(first);

    const std::size_t delayEnd = std::min(rest.find_first_of(kBlanks), rest.size());
    const std::string_view delayText = rest.substr(0, delayEnd);
    std::int64_t delayMs = -1;
    auto [ptr, ec] =
        std::from_chars(delayText.data(), delayText.data() + delayText.size(), delayMs);
    // "12ms" parses as 12 but stops early, which the ptr test catches. "-0" parses as 0, so the
    // sign is refused on its own. The upper bound also keeps the conversion to nanoseconds below
    // from overflowing.
    if (ec != std::errc() || ptr != delayText.data() + delayText.size() || delayMs < 0 ||
        delayMs > kMaxDelayMs || delayText.front() == '-')
      throw KeyScriptError(
          number, "\"" + std::string(delayText) + "\" is not a delay in whole milliseconds");

    rest.remove_prefix(delayEnd);
    const std::size_t keyStart = rest.find_first_not_of(kBlanks);
    if (keyStart == std::string_view::npos) throw KeyScriptError(number, "a key is missing");
    rest.remove_prefix(keyStart);
    const std::size_t keyEnd = std::min(rest.find_first_of(kBlanks), rest.size());
    const std::string_view name = rest.substr(0, keyEnd);
    if (rest.find_first_not_of(kBlanks, keyEnd) != std::string_view::npos)
      throw KeyScriptError(number,
                           "one key a line, found more after \"" + std::string(name) + "\"");
    std::optional<std::string> keyString = KeyStringOf(name);
    if (!keyString) throw KeyScriptError(number, "unknown key \"" + std::string(name) + "\"");

    // Comparing with the room left avoids a sum that could overflow. Delays of 100 and 50 give
    // presses at 100,000,000 and 150,000,000 ns.
    if (delayMs * 1'000'000 > kMaxPressAt - at)
      throw KeyScriptError(number, "the presses add up to more than 100 years");
    at += delayMs * 1'000'000;
    script.push_back({at, host::KeyEvent{std::move(*keyString)}});
  }
  return script;
}

}  // namespace zwerk::replay
