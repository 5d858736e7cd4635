#pragma once
// The player's settings file: the window's last place and shape, the
// choices of the command line that were last made, and other keys and
// controller buttons for the game's keys. Read leniently: a bad or unknown
// line is one warning and its default, never a refusal to start.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/window_options.h"

namespace zwerk::settings {

// One key of the keyboard or button of a controller, by the name SDL gives
// it, standing in for one of the game's keys.
struct Binding {
  std::string gameKey;    // "Up", "Down", "Left", "Right", "Enter", "Esc", "Space", "Y"
  std::string keyString;  // what the game's keyboard poll gets for it
  std::string name;       // as written: "W", "Keypad 8", "leftshoulder"
  bool operator==(const Binding&) const = default;
};

struct Settings {
  // The window's place on the desktop (its inside, not the frame) when it
  // was last a window.
  std::optional<int> x, y, width, height;
  // Maximised at the close; the place above is then the one it had before.
  std::optional<bool> maximised;
  settings::WindowOptions window;  // fullscreen, aspect and scaling; never the scale
  bool pauseWhenAway = true;       // a ride pauses when the window loses the focus
  // Grouped by the game's key, in the order of GameKeyNames; each name once.
  std::vector<Binding> keys;        // [keys]: other keyboard keys
  std::vector<Binding> controller;  // [controller]: other controller buttons
  bool operator==(const Settings&) const = default;
};

struct Loaded {
  Settings settings;
  std::vector<std::string> warnings;  // one line each, without the file's name
  // Lines the game knows: its sections, and their settings it has (even
  // with a bad value).
  int recognised = 0;
  // Text with no line the game knows (a notes file, a shell's, noise) is no
  // settings file of the game's, whatever its name.
  bool GaveNoSetting() const { return !warnings.empty() && recognised == 0; }
};

// The game's keys a binding may name, in the order the file lists them.
const std::vector<std::string_view>& GameKeyNames();

Loaded ParseSettings(std::string_view text);
std::string FormatSettings(const Settings& settings);

// A missing file is the defaults with no warning; one that cannot be read
// is the defaults with one.
Loaded LoadSettings(const std::filesystem::path& file);
// Writes the file whole the way the saves are written (a new file moved
// over the old), making its folder. Returns what went wrong, or nothing.
std::optional<std::string> SaveSettings(const std::filesystem::path& file,
                                        const Settings& settings);

// At the window's close: reads the file again and writes the window's
// values (place, size, maximised, fullscreen, aspect, scaling) that differ in `now`
// from `started`, what the file gave at the start, and only their lines;
// every other line stays as the player has it now. A missing file is
// written whole. A file not read whole (too large, unreadable, not a plain
// file) or giving no setting is left as it is. Returns, after the file's
// name, what was not done, or nothing.
std::optional<std::string> KeepWindow(const std::filesystem::path& file, const Settings& started,
                                      const Settings& now);

// The command line wins over the file.
settings::WindowOptions Merged(const settings::WindowOptions& commandLine, const Settings& file);

}  // namespace zwerk::settings
