/*
 * Reads INI text into Settings, writes Settings back as text, and updates single lines of the file
 * when the window closes. ReadIniLines splits the text, Parse takes the lines in order, and a
 * value it cannot use becomes a warning while the rest is still read. The table in WindowRules
 * serves reading, whole writing and the comparison in KeepWindow, so a [window] setting has one
 * definition for the three. ParseSettings and FormatSettings work on text alone; LoadSettings,
 * SaveSettings and KeepWindow add the file access around them.
 */
#include "settings/settings.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>
#include <system_error>

#include "device/key_string.h"
#include "os/file_io.h"
#include "settings/ini_edit.h"
#include "settings/ini_lines.h"

namespace zwerk::settings {
namespace {

namespace fs = std::filesystem;

// A settings file is a few dozen short lines; anything larger is not one.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// Far larger than any desktop, small enough that sums never overflow.
constexpr int kMaxCoordinate = 100'000;
// The `wants` texts in WindowRules spell these three numbers out, so a change here has to be made
// there too.
constexpr int kMinWidth = 320, kMinHeight = 200, kMaxSize = 16'384;
// SDL's longest key and button names are a few dozen characters.
constexpr std::size_t kMaxName = 64;

// Keeps the address of the key string, not a copy, so the table can be set up before the strings
// it points to are constructed; Bind copies the string when a line is read.
struct GameKey {
  std::string_view name;
  const std::string* keyString;
};

const std::string kLetterY = "Y";

// The order counts: GameKeyNames, the sorting in Group and the written file all follow it. The
// names are listed again in Bind's warning and in the text of FormatSettings.
const GameKey kGameKeys[] = {
    {"Up", &keys::kUp},       {"Down", &keys::kDown},   {"Left", &keys::kLeft},
    {"Right", &keys::kRight}, {"Enter", &keys::kEnter}, {"Esc", &keys::kEsc},
    {"Space", &keys::kSpace}, {"Y", &kLetterY},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast is needed because tolower is undefined for a negative char, which a byte of a UTF-8
  // name can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trimmed(std::string_view text) {
  // Every space character of the C locale, as the lines are trimmed.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::optional<bool> YesOrNo(const std::string& value) {
  const std::string v = Lower(value);
  if (v == "yes" || v == "true" || v == "on" || v == "1") return true;
  if (v == "no" || v == "false" || v == "off" || v == "0") return false;
  return std::nullopt;
}

std::optional<int> Number(const std::string& value, int low, int high) {
  // Seven characters hold the longest value in range, "-100000", and no text that short can
  // overflow an int in stoi.
  if (value.empty() || value.size() > 7) return std::nullopt;
  std::size_t used = 0;
  int n = 0;
  try {
    n = std::stoi(value, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // stoi stops at the first character that is no digit: for "640px" it gives 640 with `used` at 3
  // of 5, and the value is refused.
  if (used != value.size() || n < low || n > high) return std::nullopt;
  return n;
}

// One value setting of [window]: how it is read and how it is written.
struct WindowRule {
  std::string_view name;
  std::string_view wants;  // for the warning
  // Returns false for a value it does not understand and then leaves the Settings as they were;
  // Setting turns that into the warning.
  std::function<bool(Settings&, const std::string&)> read;
  // Nothing means the setting has no value, so no line is written for it.
  std::function<std::optional<std::string>(const Settings&)> write;
  bool byWindow = true;  // the window changes it; the player alone else
};

std::function<bool(Settings&, const std::string&)> ReadNumber(std::optional<int> Settings::*field,
                                                              int low, int high) {
  // The captures are copies because the returned function lives on in the rules table long after
  // this call has ended.
  return [field, low, high](Settings& s, const std::string& v) {
    const std::optional<int> n = Number(v, low, high);
    if (n) s.*field = n;
    return n.has_value();
  };
}

std::function<std::optional<std::string>(const Settings&)> WriteNumber(
    std::optional<int> Settings::*field) {
  return [field](const Settings& s) -> std::optional<std::string> {
    if (!(s.*field)) return std::nullopt;
    return std::to_string(*(s.*field));
  };
}

// WindowRules holds only a view of this text, so it must last as long as the program; a temporary
// string there would leave the view dangling.
const std::string kCoordinateRange = "a whole number from -" + std::to_string(kMaxCoordinate) +
                                     " to " + std::to_string(kMaxCoordinate);

// The order here is the order of the lines in a file written whole. Names must be lower case,
// since Setting lowers only the name from the file before comparing.
const std::vector<WindowRule>& WindowRules() {
  static const std::vector<WindowRule> rules = {
      {"x", kCoordinateRange, ReadNumber(&Settings::x, -kMaxCoordinate, kMaxCoordinate),
       WriteNumber(&Settings::x)},
      {"y", kCoordinateRange, ReadNumber(&Settings::y, -kMaxCoordinate, kMaxCoordinate),
       WriteNumber(&Settings::y)},
      {"width", "a whole number from 320 to 16384",
       ReadNumber(&Settings::width, kMinWidth, kMaxSize), WriteNumber(&Settings::width)},
      {"height", "a whole number from 200 to 16384",
       ReadNumber(&Settings::height, kMinHeight, kMaxSize), WriteNumber(&Settings::height)},
      {"maximised", "yes or no",
       [](Settings& s, const std::string& v) {
         const std::optional<bool> b = YesOrNo(v);
         if (b) s.maximised = b;
         return b.has_value();
       },
       [](const Settings& s) -> std::optional<std::string> {
         if (!s.maximised) return std::nullopt;
         return *s.maximised ? "yes" : "no";
       }},
      {"fullscreen", "yes or no",
       [](Settings& s, const std::string& v) {
         const std::optional<bool> b = YesOrNo(v);
         if (b) s.window.fullscreen = b;
         return b.has_value();
       },
       [](const Settings& s) -> std::optional<std::string> {
         if (!s.window.fullscreen) return std::nullopt;
         return *s.window.fullscreen ? "yes" : "no";
       }},
      {"aspect", "4:3 or square",
       [](Settings& s, const std::string& v) {
         if (v == "4:3") s.window.aspect = settings::Aspect::kFourThree;
         if (Lower(v) == "square") s.window.aspect = settings::Aspect::kSquare;
         return v == "4:3" || Lower(v) == "square";
       },
       [](const Settings& s) -> std::optional<std::string> {
         if (!s.window.aspect) return std::nullopt;
         return *s.window.aspect == settings::Aspect::kSquare ? "square" : "4:3";
       }},
      {"scaling", "fill or whole",
       [](Settings& s, const std::string& v) {
         if (Lower(v) == "fill") s.window.scaling = settings::Scaling::kFill;
         if (Lower(v) == "whole") s.window.scaling = settings::Scaling::kWholeFactors;
         return Lower(v) == "fill" || Lower(v) == "whole";
       },
       [](const Settings& s) -> std::optional<std::string> {
         if (!s.window.scaling) return std::nullopt;
         return *s.window.scaling == settings::Scaling::kWholeFactors ? "whole" : "fill";
       }},
      {"pause_when_away", "yes or no",
       [](Settings& s, const std::string& v) {
         const std::optional<bool> b = YesOrNo(v);
         if (b) s.pauseWhenAway = *b;
         return b.has_value();
       },
       [](const Settings& s) -> std::optional<std::string> {
         // This field is a plain bool, so it always has a line in a file written whole. The
         // `false` below keeps KeepWindow from ever writing it.
         return s.pauseWhenAway ? "yes" : "no";
       },
       false},
  };
  return rules;
}

// A name that reads back the same once written: no comment in it.
bool Writable(const std::string& name) {
  // ReadIniLines cuts a comment only at a " ;", but splitting at commas can bring a ';' to the
  // front: "Up = W,;x" gives the piece ";x", which written alone as "Up = ;x" would be lost. "a;b"
  // passes, as no space comes before the ';'.
  for (std::size_t i = 0; i < name.size(); ++i)
    if (name[i] == ';' && (i == 0 || std::isspace(static_cast<unsigned char>(name[i - 1]))))
      return false;
  return true;
}

// The binding that has this name already: SDL's names are not case-sensitive.
const Binding* Given(const std::vector<Binding>& bindings, const std::string& name) {
  // The pointer is into the vector, so it is good only until the next binding is added.
  for (const Binding& b : bindings)
    if (Lower(b.name) == Lower(name)) return &b;
  return nullptr;
}

// The bindings grouped by the game's key in its order, as they are written.
void Group(std::vector<Binding>& bindings) {
  const auto rank = [](const Binding& b) {
    for (std::size_t i = 0; i < std::size(kGameKeys); ++i)
      if (kGameKeys[i].name == b.gameKey) return i;
    return std::size(kGameKeys);
  };
  // Stable, so the bindings of one game key keep the order of the file: Down = S, Up = W, Down = X
  // becomes W, S, X.
  std::stable_sort(bindings.begin(), bindings.end(),
                   [&rank](const Binding& a, const Binding& b) { return rank(a) < rank(b); });
}

// The lines read one by one into the settings, so every warning can name
// its line.
struct Parse {
  // Set by Read before a line is handled, so Warn needs no number passed to it.
  int line = 0;
  std::string inSection;  // lower-cased, as the names are compared
  Loaded out;

  void Warn(const std::string& what) {
    out.warnings.push_back("line " + std::to_string(line) + ": " + what);
  }

  void Read(const IniLine& l) {
    line = l.number;
    switch (l.kind) {
      case IniLine::Kind::kBlank:
        break;
      case IniLine::Kind::kSection:
        // An unknown section gets no warning here, but each setting under it does. Settings before
        // the first header have an empty section name and are treated the same way.
        inSection = Lower(l.name);
        if (inSection == "window" || inSection == "keys" || inSection == "controller")
          ++out.recognised;
        break;
      case IniLine::Kind::kSetting:
        Setting(inSection, l.name, l.value);
        break;
      case IniLine::Kind::kTooLong:
        Warn("too long or not text; ignored");
        break;
      case IniLine::Kind::kNotIni:
        Warn("\"" + l.text.substr(0, 60) + "\" is neither NAME = VALUE nor a [section]; ignored");
        break;
    }
  }

  void Setting(const std::string& section, const std::string& name, const std::string& value) {
    if (section == "window") {
      for (const WindowRule& rule : WindowRules())
        if (Lower(name) == rule.name) {
          // Counted before the value is checked: "width = wide" is a bad value but still shows
          // that the file is the game's, which GaveNoSetting relies on.
          ++out.recognised;
          if (!rule.read(out.settings, value))
            Warn(std::string(rule.name) + " wants " + std::string(rule.wants) + ", not \"" +
                 value.substr(0, 40) + "\"; the default is used");
          return;
        }
      Warn("no setting \"" + name.substr(0, 40) + "\" in [window]; ignored");
    } else if (section == "keys" || section == "controller") {
      // The two lists are separate, so a keyboard key and a controller button may share a name
      // such as "a".
      Bind(section == "keys" ? out.settings.keys : out.settings.controller, section, name, value);
    } else {
      Warn("\"" + name.substr(0, 40) + "\" in [" + section.substr(0, 40) +
           "], a section the game does not have; ignored");
    }
  }

  void Bind(std::vector<Binding>& into, const std::string& section, const std::string& name,
            const std::string& value) {
    const GameKey* key = nullptr;
    for (const GameKey& k : kGameKeys)
      if (Lower(k.name) == Lower(name)) key = &k;
    if (!key) {
      Warn("[" + section + "] names the game's keys Up Down Left Right Enter Esc Space Y, not \"" +
           name.substr(0, 40) + "\"; ignored");
      return;
    }
    // Reached only with a known game key, so a line naming another one does not count as
    // recognised.
    ++out.recognised;
    std::istringstream names(value);
    for (std::string one; std::getline(names, one, ',');) {
      // "W, Keypad 8" gives "W" and "Keypad 8". The length is checked first, so the warnings after
      // it quote at most kMaxName characters. A name already in this list stays with its first
      // game key: after "Up = W", "Down = w" only warns. An empty piece, as between two commas,
      // passes the checks and is dropped without a warning.
      one = Trimmed(one);
      if (one.size() > kMaxName)
        Warn("[" + section + "] " + std::string(key->name) + ": no key or button has a name of " +
             std::to_string(one.size()) + " characters; ignored");
      else if (!Writable(one))
        Warn("[" + section + "] " + std::string(key->name) + ": \"" + one +
             "\" would read as a comment; ignored");
      else if (const Binding* given = Given(into, one))
        Warn("[" + section + "] " + std::string(key->name) + ": \"" + one + "\" is " +
             given->gameKey + " already; ignored");
      else if (!one.empty())
        into.push_back({std::string(key->name), *key->keyString, std::move(one)});
    }
  }
};

// One line a binding, grouped by the game's key: every line stays short.
void WriteBindings(std::ostringstream& out, const std::vector<Binding>& bindings) {
  // Going by the game's keys groups the lines even when the list was not sorted, and leaves out a
  // binding whose game key is not in the table. The keyString is not written; Bind looks it up
  // again.
  for (const std::string_view key : GameKeyNames())
    for (const Binding& b : bindings)
      if (b.gameKey == key) out << key << " = " << b.name << '\n';
}

// The settings file's bytes, when it is one the game may read whole.
struct FileText {
  enum State { kMissing, kRead, kNotRead } state = kMissing;
  std::string text;
  std::string why;  // kNotRead: "is too large", "cannot be read (...)"
};

FileText ReadSettingsText(const fs::path& file) {
  std::error_code ec;
  // symlink_status does not follow a link, so a link to nowhere is not taken for a missing file,
  // which KeepWindow would write anew.
  if (!fs::exists(fs::symlink_status(file, ec))) return {};
  std::vector<std::uint8_t> bytes;
  if (const file_io::Cause cause = file_io::ReadPlainFile(file, kMaxFileBytes + 1, bytes);
      !cause.empty())
    return {FileText::kNotRead, {}, "cannot be read (" + cause + ")"};
  // The read was allowed one byte past the limit so that this can tell the two apart: 65,536 bytes
  // pass, 65,537 do not.
  if (bytes.size() > kMaxFileBytes) return {FileText::kNotRead, {}, "is too large"};
  return {FileText::kRead, std::string(bytes.begin(), bytes.end()), {}};
}

// The window's choices as the window takes them: none given is the default.
Settings WithDefaults(Settings s) {
  // KeepWindow passes both sides through here, so that an unset fullscreen and a `false` one both
  // read "no" and do not count as a change. The place and size have no default and stay empty.
  s.maximised = s.maximised.value_or(false);
  s.window.fullscreen = s.window.fullscreen.value_or(false);
  s.window.aspect = s.window.aspect.value_or(settings::Aspect::kFourThree);
  s.window.scaling = s.window.scaling.value_or(settings::Scaling::kFill);
  return s;
}

}  // namespace

const std::vector<std::string_view>& GameKeyNames() {
  // Built once, on the first call. The views point at string literals, so they stay valid for the
  // whole program.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const GameKey& k : kGameKeys) v.push_back(k.name);
    return v;
  }();
  return names;
}

Loaded ParseSettings(std::string_view text) {
  Parse parse;
  for (const IniLine& line : ReadIniLines(text)) parse.Read(line);
  // Done after the last line, because lines for one game key may stand far apart in the file.
  Group(parse.out.settings.keys);
  Group(parse.out.settings.controller);
  // The move is spelled out because a member of a local is not moved by a plain return.
  return std::move(parse.out);
}

std::string FormatSettings(const Settings& s) {
  std::ostringstream out;
  out << "# Zwerk Day's settings, written again whenever the game's window closes.\n"
         "# The command line wins over them for one start: --fullscreen, --window,\n"
         "# --aspect and --scaling are then kept here for the next.\n"
         "\n[window]\n"
         "# Where the window was (its inside, in the desktop's pixels; before it\n"
         "# was maximised, when maximised is yes), fullscreen yes or no, aspect\n"
         "# 4:3 or square, scaling fill (the largest picture,\n"
         "# sharp-scaled) or whole (whole factors only), pause_when_away yes or no\n"
         "# (a ride pauses when the window loses the focus or is minimised).\n";
  // A setting without a value gets no line, so its default still applies when the file is read
  // back.
  for (const WindowRule& rule : WindowRules())
    if (const std::optional<std::string> value = rule.write(s))
      out << rule.name << " = " << *value << '\n';
  out << "\n[keys]\n"
         "# Other keys of the keyboard for the game's keys (Up Down Left Right Enter\n"
         "# Esc Space Y), by SDL's key names, several split by commas, e.g.\n"
         "# Up = W, Keypad 8\n";
  WriteBindings(out, s.keys);
  out << "\n[controller]\n"
         "# Other buttons of a game controller, by SDL's names (a b x y back start\n"
         "# leftshoulder rightshoulder leftstick rightstick dpup dpdown dpleft\n"
         "# dpright ...), e.g. Space = leftshoulder\n";
  WriteBindings(out, s.controller);
  return out.str();
}

Loaded LoadSettings(const fs::path& file) {
  const FileText read = ReadSettingsText(file);
  if (read.state == FileText::kMissing) return {};
  if (read.state == FileText::kNotRead) return {{}, {read.why + "; the defaults are used"}};
  return ParseSettings(read.text);
}

std::optional<std::string> SaveSettings(const fs::path& file, const Settings& settings) {
  std::error_code ec;
  // Success is read from `ec`, since a false return only means that the folder was there already.
  fs::create_directories(file.parent_path(), ec);
  if (ec) return ec.message();
  if (const file_io::Cause cause = file_io::ReplaceFile(file, FormatSettings(settings));
      !cause.empty())
    return cause;
  return std::nullopt;
}

std::optional<std::string> KeepWindow(const fs::path& file, const Settings& started,
                                      const Settings& now) {
  // Only what the window changed since the start: the player's own edits
  // made meanwhile stay.
  const Settings before = WithDefaults(started), after = WithDefaults(now);
  std::vector<IniValue> changed;
  // The written texts are compared, not the fields, so the table alone decides what differs. With
  // width 800 at the start and 1024 now, only width = 1024 is collected. A value that `now` lacks
  // is passed over and its line stays.
  for (const WindowRule& rule : WindowRules())
    if (const std::optional<std::string> value = rule.write(after);
        rule.byWindow && value && value != rule.write(before))
      changed.push_back({std::string(rule.name), *value});
  // With nothing changed the file is not touched, and a missing one is not made.
  if (changed.empty()) return std::nullopt;

  const std::string notKept = "; it is left as it is, without the window's place";
  // Made again from the file as it is when another program (an editor the
  // player saves in) changed it while it was written; past this many tries
  // the file is left to that program.
  constexpr int kTries = 20;
  // Each try reads the file again and puts the changes into that newest text, so nothing from an
  // earlier try is carried over.
  for (int tries = 1;; ++tries) {
    const FileText read = ReadSettingsText(file);
    if (read.state == FileText::kNotRead) return read.why + notKept;
    std::string text;
    if (read.state == FileText::kMissing) {
      // Takes from `now` only what belongs to the window; pause_when_away is written with its
      // default and there are no bindings.
      Settings fresh;
      fresh.x = now.x;
      fresh.y = now.y;
      fresh.width = now.width;
      fresh.height = now.height;
      fresh.maximised = now.maximised;
      fresh.window = now.window;
      text = FormatSettings(fresh);
      std::error_code ec;
      fs::create_directories(file.parent_path(), ec);
      if (ec) return "the window's place was not kept: " + ec.message();
    } else {
      // Keeps a file of other content from being edited. An empty file gives no warnings, so it
      // passes and receives the values.
      if (ParseSettings(read.text).GaveNoSetting())
        return "gives the game no setting, so it is not the game's settings file" + notKept;
      text = WithValues(read.text, "window", changed);
      // A larger file would be refused whole by ReadSettingsText at the next start, and the
      // player's other settings with it.
      if (text.size() > kMaxFileBytes) return "would grow too large" + notKept;
    }
    const file_io::Cause cause = file_io::ReplaceFile(file, text, [&] {
      // The state is compared as well as the text, because a missing file and an empty one both
      // have empty text.
      const FileText there = ReadSettingsText(file);
      return there.state == read.state && there.text == read.text;
    });
    if (cause.empty()) return std::nullopt;
    // Only a change by another program is worth another try; any other cause ends the loop at
    // once.
    if (cause != file_io::kChangedMeanwhile || tries == kTries)
      return "the window's place was not kept: " + cause;
  }
}

settings::WindowOptions Merged(const settings::WindowOptions& commandLine, const Settings& file) {
  settings::WindowOptions merged = commandLine;
  // Tests whether a value was given, not what it is: a `false` from --window stays and wins over
  // fullscreen = yes in the file. The scale comes from the command line alone.
  if (!merged.fullscreen) merged.fullscreen = file.window.fullscreen;
  if (!merged.aspect) merged.aspect = file.window.aspect;
  if (!merged.scaling) merged.scaling = file.window.scaling;
  return merged;
}

}  // namespace zwerk::settings
