/*
 * Turns a recorded run into text and back. FormatRun writes a header, the settings, the game's
 * state, the key presses and a closing "end", one item a line in a fixed order. ParseRun walks the
 * same order with one Lines reader that the Read functions share, so a line added or moved on one
 * side must change on the other too. Reading is strict: a number, delay or key spelled otherwise
 * than the writer spells it is refused. Problems surface as RunFileError, to which ReadRunFile
 * adds the file's name.
 */
#include "recording/run_file.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <utility>

#include "os/file_io.h"
#include "os/terminal_text.h"
#include "recording/key_script.h"

namespace zwerk::recording {

namespace {

// The blank at the end is part of the prefix; the form number follows it directly.
constexpr std::string_view kMagic = "zwerk-day run ";
// About 31 years of the game's time: every key's moment stays inside 64 bits.
constexpr std::int64_t kMaxStartMs = 1'000'000'000'000;
constexpr std::size_t kMaxProgramBytes = 80;
// Bounds the bytes after decoding, so the text of such a key has at most 16 hex digits.
constexpr std::size_t kMaxKeyStringBytes = 8;
constexpr int kMaxIdlePolls = 1'000'000'000;

// The record's numbers as the file names them, in the order it writes them;
// level, skater and speed have lines of their own, the key strings follow.
constexpr std::pair<std::string_view, std::int16_t GameState::*> kStateFields[] = {
    {"skaterX", &GameState::skaterX},
    {"skaterY", &GameState::skaterY},
    {"selectCursor", &GameState::selectCursor},
    {"gameComplete", &GameState::gameComplete},
    {"quitToMenu", &GameState::quitToMenu},
    {"menuRow", &GameState::menuRow},
    {"screenNumber", &GameState::screenNumber},
    {"trickCooldown", &GameState::trickCooldown},
    {"lives", &GameState::lives},
    {"score", &GameState::score},
    {"ollieActive", &GameState::ollieActive},
    {"yoxelUnlocked", &GameState::yoxelUnlocked},
    {"monkUnlocked", &GameState::monkUnlocked},
    {"mainMenuRow", &GameState::mainMenuRow},
    {"menuDrawn", &GameState::menuDrawn},
    {"portraitDrawn", &GameState::portraitDrawn},
    {"indyActive", &GameState::indyActive},
    {"kickflipActive", &GameState::kickflipActive},
    {"impossibleActive", &GameState::impossibleActive},
    {"ollieCounter", &GameState::ollieCounter},
    {"kickflipCounter", &GameState::kickflipCounter},
    {"shuvActive", &GameState::shuvActive},
    {"shuvCounter", &GameState::shuvCounter},
    {"indyCounter", &GameState::indyCounter},
    {"impossibleCounter", &GameState::impossibleCounter},
    {"pacingCounter", &GameState::pacingCounter},
};
constexpr std::pair<std::string_view, std::string GameState::*> kStateKeys[] = {
    {"lastKey", &GameState::lastKey},
    {"menuKey", &GameState::menuKey},
};

// Both ends are allowed values. The name is the label the line must start with, and error messages
// use it too.
struct Range {
  std::string name;
  int low, high;
};
const Range kLevel{"level", 1, 5}, kSkater{"skater", 1, 6}, kSpeed{"speed", 1, 3};
// The score's range is that of a 16-bit integer, so the cast in ParseRun loses nothing.
const Range kScore{"score", -32768, 32767}, kColour{"colour", 0, 255};
const Range kIdle{"idle-polls", 0, kMaxIdlePolls};

constexpr char kHex[] = "0123456789abcdef";

std::string Hex(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    // A plain char may be negative, which would give an index outside kHex. The byte 13 gives
    // "0d".
    const auto b = static_cast<unsigned char>(c);
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// The inverse of Hex, taking only what Hex writes. Empty text gives an empty string, not a
// failure, so callers that need bytes must check for that.
std::optional<std::string> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
    // from_chars stops early at a bad second digit, which the pointer test catches. It would also
    // read "-1" as a number and accept "0D", so signs and capitals are refused separately.
    if (ec != std::errc() || ptr != text.data() + i + 2 || text[i] == '+' || text[i] == '-' ||
        (text[i] >= 'A' && text[i] <= 'F') || (text[i + 1] >= 'A' && text[i + 1] <= 'F'))
      return std::nullopt;
    out += static_cast<char>(value);
  }
  return out;
}

// A key string of the record: its bytes in hex, "-" for none.
std::string KeyText(const std::string& key) { return key.empty() ? "-" : Hex(key); }

std::string PaletteText(const Palette& palette) {
  std::string bytes;
  for (const Rgb6& c : palette)
    bytes += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
  return Hex(bytes);
}

// Reads the lines of a run file one at a time, each error naming its line.
class Lines {
 public:
  // Keeps a view only: the text must outlive this reader and the lines it hands out.
  explicit Lines(std::string_view text) : rest_(text) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw RunFileError("line " + std::to_string(number_) + ": " + what);
  }

  std::string_view Next() {
    // Counted before the checks, so that Fail names the line being read, even one that is not
    // there.
    ++number_;
    if (rest_.empty()) Fail("the file ends early: it was cut short");
    const std::size_t end = rest_.find('\n');
    // A last line without its '\n' counts as cut short, "end" included.
    if (end == std::string_view::npos) Fail("the file ends early: it was cut short");
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    // Lets a file whose line ends became "\r\n" still be read.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  // "NAME VALUE": the value, refusing another name.
  std::string_view Value(const std::string& name) {
    const std::string_view line = Next();
    // The length test comes before the index. The blank must follow the name at once, so "scores
    // 5" does not pass for "score"; "score " passes with an empty value, which Number refuses.
    if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ' ')
      Fail("\"" + name + " ...\" expected, found \"" + ForTerminal(line, 40) + "\"");
    return line.substr(name.size() + 1);
  }

  // Accepts one spelling for each value: "0", "7" and "-12" pass, while "+7", "07" and "-0" fail.
  // A number too large for int fails through `ec`, before the range is looked at.
  int Number(const Range& range) {
    const std::string_view text = Value(range.name);
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() ||
        value < range.low || value > range.high || text.front() == '+' ||
        (text.size() > 1 && (text.front() == '0' || text.starts_with("-0"))))
      Fail(range.name + ": \"" + ForTerminal(text, 40) + "\" is not a number from " +
           std::to_string(range.low) + " to " + std::to_string(range.high));
    return value;
  }

  bool AtEnd() const { return rest_.empty(); }
  std::int64_t number() const { return number_; }
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
  std::int64_t number_ = 0;
};

void ReadHeader(Lines& lines) {
  // Tested on the raw text before Next, so that a foreign file is called no run file instead of
  // one cut short.
  if (!lines.rest().starts_with(kMagic))
    throw RunFileError("not a run file (it does not start with \"zwerk-day run\")");
  const std::string_view first = lines.Next();
  const std::string_view form = first.substr(kMagic.size());
  if (form != std::to_string(kRunFormat)) {
    int number = 0;
    auto [ptr, ec] = std::from_chars(form.data(), form.data() + form.size(), number);
    // A whole number above kRunFormat is told apart, so the player learns that the file is newer
    // and not damaged.
    if (ec == std::errc() && ptr == form.data() + form.size() && number > kRunFormat)
      throw RunFileError("a run file of form " + std::string(form) +
                         ", made by a newer version: this one reads form " +
                         std::to_string(kRunFormat));
    throw RunFileError("not a run file (form \"" + ForTerminal(form, 20) + "\")");
  }
}

std::string ReadProgram(Lines& lines) {
  const std::string_view program = lines.Value("program");
  // Text that ForTerminal would change holds control characters or bad UTF-8. The 80 bytes stay
  // below its default cut at 200, so a name that passes can be printed as it is, as ReadRules
  // does.
  if (program.size() > kMaxProgramBytes || ForTerminal(program) != program)
    lines.Fail("the program's name is no name: \"" + ForTerminal(program, 40) + "\"");
  return std::string(program);
}

void ReadRules(Lines& lines, const std::string& program) {
  const std::string_view text = lines.Value("rules");
  if (text == std::to_string(kRunRules)) return;
  // Carries no line number, because the line itself is well formed; the run just belongs to other
  // rules.
  throw RunFileError("a run kept by " + program + " under the game's rules " +
                     ForTerminal(text, 20) + ": this version plays rules " +
                     std::to_string(kRunRules) + " only");
}

host::Nanos ReadStart(Lines& lines) {
  const std::string_view text = lines.Value("start");
  const std::optional<host::Nanos> start = ParseDelay(text, kMaxStartMs);
  // Writing the moment back must give the same text: "5.50" parses to 5,500,000 ns, which
  // DelayText writes as "5.5", so it is refused.
  if (!start || DelayText(*start) != text)
    lines.Fail("start: \"" + ForTerminal(text, 40) + "\" is not a moment in milliseconds");
  return *start;
}

Palette ReadPalette(Lines& lines) {
  const std::string_view text = lines.Value("palette");
  const std::optional<std::string> bytes = FromHex(text);
  Palette palette{};
  if (!bytes || bytes->size() != 3 * palette.size())
    lines.Fail("palette: not 256 colours of three bytes in lower-case hex");
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Part k of colour i is byte 3 * i + k, so colour 2 takes bytes 6, 7 and 8.
    const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>((*bytes)[3 * i + k]); };
    palette[i] = {at(0), at(1), at(2)};
    if (palette[i].r > 63 || palette[i].g > 63 || palette[i].b > 63)
      lines.Fail("palette: colour " + std::to_string(i) + " is past the 6 bits of each part");
  }
  return palette;
}

// Reads one line for each entry of the two tables, in table order. FormatRun loops over the same
// tables, so reordering an entry or adding one changes the file format.
void ReadState(Lines& lines, GameState& state) {
  for (const auto& [name, field] : kStateFields) {
    const std::string label = "state " + std::string(name);
    state.*field = static_cast<std::int16_t>(lines.Number({label, -32768, 32767}));
  }
  for (const auto& [name, field] : kStateKeys) {
    const std::string label = "state " + std::string(name);
    const std::string_view text = lines.Value(label);
    // "-" stands for an empty key string and leaves the field as it was.
    if (text == "-") continue;
    const std::optional<std::string> key = FromHex(text);
    if (!key || key->empty() || key->size() > kMaxKeyStringBytes)
      lines.Fail(label + ": not a key's bytes in lower-case hex, nor \"-\"");
    state.*field = *key;
  }
}

// "keys N" and N key script lines, each delay after the key before.
std::vector<host::TimedKey> ReadKeys(Lines& lines, host::Nanos start) {
  const int count = lines.Number({"keys", 0, static_cast<int>(kMaxRunKeys)});
  // number() is still the line of "keys N", so the first key is on the next one.
  const std::int64_t first = lines.number() + 1;
  std::string block;
  std::vector<std::string_view> written;
  for (int i = 0; i < count; ++i) {
    const std::string_view line = lines.Next();
    // A script would skip these; a run file has none, so its count holds.
    if (line.empty() || line.front() == '#' || line.front() == ' ' || line.front() == '\t')
      lines.Fail("a key line expected");
    block.append(line).push_back('\n');
    written.push_back(line);
  }
  std::istringstream in(block);
  std::vector<host::TimedKey> keys;
  try {
    keys = ParseKeyScript(in);
  } catch (const KeyScriptError& e) {
    const std::string what = e.what();
    throw RunFileError("line " + std::to_string(first + e.line - 1) + what.substr(what.find(':')));
  }
  // Only as the writer writes them: one blank, no zeros it leaves out.
  host::Nanos last = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // `at` still counts from zero here, so the difference to `last` is the line's own delay.
    // Writing the press again exposes other spellings: "5 Char:13" comes back as "5 Enter" and is
    // refused.
    std::string line = KeyScriptLine(keys[i].at - last, keys[i].event.keyString);
    line.pop_back();
    if (line != written[i])
      throw RunFileError("line " + std::to_string(first + static_cast<std::int64_t>(i)) + ": \"" +
                         ForTerminal(written[i], 40) + "\" is not as a run file writes it");
    // Saved before the start is added, or the next delay would come out wrong. With a start of
    // 1000 ms and delays of 5 and 10, the keys end at 1005 and 1015 ms.
    last = keys[i].at;
    keys[i].at += start;
  }
  return keys;
}

}  // namespace

// Writes the values without checking them; ranges and lengths are tested only when ParseRun reads
// the text.
std::string FormatRun(const RunFile& run) {
  std::ostringstream out;
  out << kMagic << kRunFormat << '\n'
      << "program " << run.program << '\n'
      << "rules " << run.rules << '\n'
      << "level " << run.state.level << '\n'
      << "skater " << run.state.character << '\n'
      << "speed " << run.state.gameSpeed << '\n'
      << "score " << run.score << '\n'
      << "start " << DelayText(run.start) << '\n'
      << "colour " << run.device.textColour << '\n'
      << "idle-polls " << run.device.idlePolls << '\n'
      << "palette " << PaletteText(run.device.palette) << '\n';
  for (const auto& [name, field] : kStateFields)
    out << "state " << name << ' ' << run.state.*field << '\n';
  for (const auto& [name, field] : kStateKeys)
    out << "state " << name << ' ' << KeyText(run.state.*field) << '\n';
  out << "keys " << run.keys.size() << '\n';
  host::Nanos last = run.start;
  for (const host::TimedKey& key : run.keys) {
    // A key handed at the start may carry an earlier stamp: it is taken at the start.
    const host::Nanos at = std::max(key.at, last);
    // With a start of 100 ms and keys stamped 90 and 130, the delays are 0 and 30. No delay is
    // negative, which ParseDelay would refuse.
    out << KeyScriptLine(at - last, key.event.keyString);
    last = at;
  }
  out << "end\n";
  return out.str();
}

RunFile ParseRun(std::string_view text) {
  if (text.size() > kMaxRunFileBytes)
    throw RunFileError("not a run file (larger than " + std::to_string(kMaxRunFileBytes >> 20) +
                       " MiB)");
  Lines lines(text);
  ReadHeader(lines);
  RunFile run;
  run.program = ReadProgram(lines);
  ReadRules(lines, run.program);
  run.state.level = static_cast<std::int16_t>(lines.Number(kLevel));
  run.state.character = static_cast<std::int16_t>(lines.Number(kSkater));
  run.state.gameSpeed = static_cast<std::int16_t>(lines.Number(kSpeed));
  run.score = static_cast<std::int16_t>(lines.Number(kScore));
  run.start = ReadStart(lines);
  run.device.textColour = lines.Number(kColour);
  run.device.idlePolls = lines.Number(kIdle);
  run.device.palette = ReadPalette(lines);
  ReadState(lines, run.state);
  run.keys = ReadKeys(lines, run.start);
  // A count too small leaves a key line here. One too large makes ReadKeys take "end" for a key
  // line, which fails as a delay, or run out of lines.
  if (lines.Next() != "end") lines.Fail("\"end\" expected: the key count does not hold");
  if (!lines.AtEnd()) lines.Fail("more after \"end\"");
  return run;
}

RunFile ReadRunFile(const std::filesystem::path& file) {
  const std::string name = ForTerminal(file.string());
  std::vector<std::uint8_t> bytes;
  // One byte past the bound tells a file too large from one just at it.
  if (const file_io::Cause cause = file_io::ReadPlainFile(file, kMaxRunFileBytes + 1, bytes);
      !cause.empty())
    throw RunFileError(name + ": " + cause);
  try {
    return ParseRun(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const RunFileError& e) {
    throw RunFileError(name + ": " + e.what());
  }
}

// The two literals are joined at compile time, so ZWERK_VERSION must be defined as a quoted
// string.
std::string ThisProgram() { return "zwerk-day " ZWERK_VERSION; }

}  // namespace zwerk::recording
