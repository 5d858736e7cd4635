#pragma once
// The command line of zwerk-day.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/window_options.h"

namespace zwerk::launch {

// A command line the game cannot start with; main turns it into exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct GameOptions {
  std::optional<std::filesystem::path> dataDir;     // --data: the art files
  std::optional<std::filesystem::path> saveDir;     // --save-dir: the saved files
  std::optional<std::filesystem::path> traceFile;   // --trace: a JSON Lines record of the run
  std::optional<std::filesystem::path> playFile;    // --play: a key script to play back
  std::optional<std::filesystem::path> recordFile;  // --record: the keys taken, as a key script
  // --watch, or the one argument that is no option (as the desktop opens a
  // run file): a kept run to watch.
  std::optional<std::filesystem::path> watchFile;
  settings::WindowOptions window;
  bool help = false;
  bool version = false;
};

// Options are taken as "--name value" or "--name=value"; a later one overrides
// an earlier one. Throws UsageError naming the first thing wrong.
GameOptions ParseGameOptions(const std::vector<std::string>& args);

// What each option does, where the game looks for its files, and the keys.
std::string GameHelpText();
std::string GameVersionText();

}  // namespace zwerk::launch
