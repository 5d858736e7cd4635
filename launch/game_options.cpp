/*
 * Turns the argument list into a GameOptions and builds the help and version texts.
 * ParseGameOptions walks the arguments once, finds each option's row in kRules and lets that row's
 * function check and store the value, so the loop needs to know only whether a row takes one. A
 * row refuses a value in two ways: a UsageError carries its finished message straight to the
 * caller, while an Unwanted says only what was expected and the loop makes the UsageError from it.
 * Nothing is printed here.
 */
#include "launch/game_options.h"

#include <charconv>
#include <functional>
#include <string_view>

#include "launch/game_folders.h"
#include "launch/game_help.h"
#include "os/terminal_text.h"
#include "os/utf8_path.h"

namespace zwerk::launch {

namespace {

// Keeps an error message on one line whatever the argument holds.
std::string Printable(std::string_view text) { return ForTerminal(text, 80); }

// A value its option does not take. The parser tells it with the value as
// given, escaped in one place for every option: a rule never prints a value.
struct Unwanted {
  std::string wants;  // what the option takes instead
};

// One row per option: a new option is one more row and one more help line.
struct OptionRule {
  // Written with its dashes and compared whole with what stands before the '=', so a shortened
  // name such as --full is unknown.
  std::string_view name;
  bool takesValue;
  // Gets an empty string when takesValue is false.
  std::function<void(GameOptions&, const std::string&)> apply;
};

// An empty value is possible: "--data=" or a quoted empty argument both lead here. The option's
// name is passed in because two rows share this check.
std::filesystem::path Folder(std::string_view option, const std::string& value) {
  if (value.empty()) throw UsageError(std::string(option) + " needs a folder, not an empty name");
  return Utf8Path(value);
}

int Scale(const std::string& value) {
  int scale = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, scale);
  // from_chars stops at the first character that is no digit, so "4x" parses as 4 and is caught
  // only by ptr != end. "+4" and a number too large for an int come back in ec, and "17" parses
  // well but is over the limit of 16.
  if (value.empty() || value.front() == '-' || ec != std::errc() || ptr != end || scale < 1 ||
      scale > settings::WindowOptions::kMaxScale)
    throw Unwanted{"a whole number from 1 to " +
                   std::to_string(settings::WindowOptions::kMaxScale)};
  return scale;
}

// The match is exact, capitals included: "Square" reaches the throw, and the player reads:
// --aspect wants 4:3 or square, not "Square".
settings::Aspect Aspect(const std::string& value) {
  if (value == "4:3") return settings::Aspect::kFourThree;
  if (value == "square") return settings::Aspect::kSquare;
  throw Unwanted{"4:3 or square"};
}

settings::Scaling ScalingOf(const std::string& value) {
  if (value == "fill") return settings::Scaling::kFill;
  if (value == "whole") return settings::Scaling::kWholeFactors;
  throw Unwanted{"fill or whole"};
}

// Each row overwrites what an earlier argument stored, which is how the later one wins:
// "--fullscreen --window" ends with fullscreen false, while neither leaves it unset. The order of
// the rows does not matter as long as no two share a name.
const OptionRule kRules[] = {
    {"--help", false, [](GameOptions& o, const std::string&) { o.help = true; }},
    {"--version", false, [](GameOptions& o, const std::string&) { o.version = true; }},
    {"--data", true, [](GameOptions& o, const std::string& v) { o.dataDir = Folder("--data", v); }},
    {"--save-dir", true,
     [](GameOptions& o, const std::string& v) { o.saveDir = Folder("--save-dir", v); }},
    {"--trace", true,
     [](GameOptions& o, const std::string& v) {
       if (v.empty()) throw UsageError("--trace needs a file name");
       o.traceFile = Utf8Path(v);
     }},
    {"--play", true,
     [](GameOptions& o, const std::string& v) {
       if (v.empty()) throw UsageError("--play needs a key script");
       o.playFile = Utf8Path(v);
     }},
    {"--record", true,
     [](GameOptions& o, const std::string& v) {
       if (v.empty()) throw UsageError("--record needs a file name");
       o.recordFile = Utf8Path(v);
     }},
    {"--watch", true,
     [](GameOptions& o, const std::string& v) {
       if (v.empty()) throw UsageError("--watch needs a run file");
       o.watchFile = Utf8Path(v);
     }},
    {"--fullscreen", false, [](GameOptions& o, const std::string&) { o.window.fullscreen = true; }},
    {"--window", false, [](GameOptions& o, const std::string&) { o.window.fullscreen = false; }},
    {"--scale", true, [](GameOptions& o, const std::string& v) { o.window.scale = Scale(v); }},
    {"--aspect", true, [](GameOptions& o, const std::string& v) { o.window.aspect = Aspect(v); }},
    {"--scaling", true,
     [](GameOptions& o, const std::string& v) { o.window.scaling = ScalingOf(v); }},
};

}  // namespace

GameOptions ParseGameOptions(const std::vector<std::string>& args) {
  GameOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::size_t equals = arg.find('=');
    // Without an '=' the position is npos and the name is the whole argument. It is a view into
    // args, so it still holds after ++i below.
    const std::string_view name = std::string_view(arg).substr(0, equals);
    // The desktop opens a run file with its name alone; a second is a mistake.
    if (!arg.empty() && !arg.starts_with("-") && !options.watchFile) {
      // The argument is taken whole, so a file name with an '=' in it is not split.
      options.watchFile = Utf8Path(arg);
      continue;
    }
    const OptionRule* rule = nullptr;
    for (const OptionRule& r : kRules)
      if (r.name == name) rule = &r;
    // A second run file ends up here too, as does an empty argument; both are called unexpected,
    // and only what starts with a dash is called an unknown option.
    if (!rule || !arg.starts_with("--"))
      throw UsageError((arg.starts_with("-") ? "unknown option " : "unexpected argument ") +
                       Printable(arg));
    if (!rule->takesValue) {
      // "--fullscreen=no" is refused rather than taken as plain --fullscreen.
      if (equals != std::string::npos) throw UsageError(std::string(name) + " takes no value");
      rule->apply(options, {});
      continue;
    }
    if (equals == std::string::npos && i + 1 >= args.size())
      throw UsageError(std::string(name) + " needs a value");
    // Only the first '=' splits, so "--data=a=b" gives "a=b". A value in the next argument is
    // taken as it stands, even one that looks like an option: "--data --help" names a folder
    // "--help". The ++i keeps the loop from reading it again.
    const std::string value = equals != std::string::npos ? arg.substr(equals + 1) : args[++i];
    try {
      rule->apply(options, value);
    } catch (const Unwanted& e) {
      throw UsageError(std::string(name) + " wants " + e.wants + ", not \"" + Printable(value) +
                       "\"");
    }
  }
  // A watch plays the run's keys and nothing else, and keeps nothing.
  if (options.watchFile && options.playFile) throw UsageError("--watch plays no --play script");
  // These pairs are checked after the loop, when both sides are known, so their order on the
  // command line makes no difference. A run file given by its name alone counts as --watch here.
  if (options.watchFile && options.recordFile) throw UsageError("--watch records no keys");
  return options;
}

// Joins the fixed text with the folder names and passages of this system. The fixed pieces break
// off in mid-sentence or mid-column where a name goes in, so a change to either side has to be
// read in the joined text, on both systems.
std::string GameHelpText() {
  const FolderNames folders = PlatformFolderNames();
  const SystemHelp system = ThisSystemsHelp();
  return R"(usage: zwerk-day [OPTION]... [RUN-FILE]
A small skateboarding game: pick a skater, choose a speed and ride five levels.
With a RUN-FILE (as --watch RUN-FILE), watch the kept ride in it.

Options:
  --data DIR        read the art files (pictures and sprites) from DIR
  --save-dir DIR    keep the saved files (unlocks, high scores) in DIR
  --fullscreen      fill the screen
  --window          play in a window
  --scale N         start with a window N times the picture's width (1 to 16),
                    or the largest that fits the screen
  --aspect 4:3      show the picture as the old monitor did (taller pixels)
  --aspect square   show square pixels
  --scaling fill    fill a large window or the screen with the largest picture
                    of its shape, sharp-scaled (the default)
  --scaling whole   enlarge by whole factors only, black around (4:3 needs
                    1600x1200 for whole 5x6 pixels; below that every row is
                    whole and only the width is sharp-scaled to the shape)
  --trace FILE      write a JSON Lines record of every frame of the run to
                    FILE, with the window's clock (wallUs) and frames shown
                    (shown)
  --play FILE       play the key script FILE (zwerk-replay's format) at its
                    moments of the game's clock; Esc twice takes the keys back
  --record FILE     write every key the game takes to FILE as a key script,
                    timed on the game's clock: zwerk-replay --keys FILE plays
                    it again exactly
  --watch FILE      watch the run file FILE (a .zwrun, such as
                    runs/level-1.zwrun in the save folder) at its own pace
                    from its first frame to its level-end screen: Space
                    pauses, Right held plays four times as fast, Esc leaves,
                    any key ends at the level-end screen. Nothing is written:
                    no save, no run, no setting, not the window's place
  --help            show this help and end
  --version         show the version and end
Options may also be written as --name=value.

Where the game looks for its files:
  The art folder is the first of:
)" + std::string(system.artFolders) +
         R"(  The saved files (state._dt: unlocks, hs._dt: high scores) are kept in
    --save-dir DIR, else
    )" + std::string(folders.saves) +
         R"(.
  A saved file missing there is made from the fresh copy in the art folder;
  an existing one is never replaced.
  The settings, )" +
         std::string(folders.settings) + R"(, are written when the
  window closes: [window] its place and size (x, y, width, height),
  maximised, fullscreen, aspect and scaling as last chosen, pause_when_away
  (yes: a ride pauses when the window loses the focus or is minimised);
  [keys] and [controller] other keyboard keys and controller buttons for the
  game's keys, by SDL's names, e.g. "Up = W, Keypad 8" or "Space =
  leftshoulder". A bad line is warned about and left at its default; the
  command line wins over the file.

Keys:
  arrows     move in menus          Enter   choose
  Esc        leave a run            Space   pause; get up after a bail
  Tricks: Up for an ollie, then while in the air
          Down kickflip, Up indy grab, Left impossible, Right shuv-it
  Alt+Enter or F11   fullscreen or back to the window
  PrintScreen, F12   save the picture as two PNG files
                     )" +
         std::string(folders.screenshots) +
         R"(:
                     NAME.png, 320x200 as the game draws it, and in 4:3 (not
                     with --aspect square) NAME-4x3.png beside it, 1600x1200
                     in the old monitor's shape; both names (or why they
                     could not be written) are shown in the window's title
                     for a few seconds
  A game controller: d-pad or left stick as the arrows, A Enter, B Esc,
                     X and Start Space, Y the letter Y
  While the game waits for a key, the window's title says what to press.

)" + std::string(system.messages) +
         "\n" + std::string(system.exitStatus);
}

// The macro has to be a string literal, as the compiler joins the three pieces; without the space
// before it, its name would be read as a suffix of the first.
std::string GameVersionText() { return "zwerk-day " ZWERK_VERSION "\n"; }

}  // namespace zwerk::launch
