#pragma once
// Run files (.zwrun): one level's attempt, from its first screen's start to
// its level end, with everything it depends on, so it plays again to the
// same frames and score on every host. docs/run-files.md describes the form.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "device/device.h"
#include "device/host.h"
#include "game/game_state.h"

namespace zwerk::recording {

// The form of the file: a reader knows which it reads from the first line.
inline constexpr int kRunFormat = 1;
// The game's rules the keys were pressed under (the run, the tricks, the
// clock of host/game_time.h). A version that changes what a key does at a
// moment counts this up, and says plainly that it cannot play older runs
// unless it still keeps their rules.
inline constexpr int kRunRules = 1;

// Far larger than any attempt (a key a frame for an hour), so noise or a
// device is refused before it is read whole.
inline constexpr std::size_t kMaxRunFileBytes = 4 << 20;
inline constexpr std::size_t kMaxRunKeys = 250'000;

struct RunFile {
  std::string program;  // "zwerk-day 1.0.0": what kept it
  int rules = kRunRules;
  host::Nanos start = 0;     // the game's time at the attempt's start
  GameState state;           // the record then (level, skater, speed among it)
  Device::RideStart device;  // the device then
  // Every key handed to the game from the start to the level end; a key
  // handed at the start or waiting then is at `start`.
  std::vector<host::TimedKey> keys;
  std::int16_t score = 0;  // at the level end
};

// A file that is not a run file this version can play: one line, naming it.
struct RunFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string FormatRun(const RunFile& run);
// Throws RunFileError for anything FormatRun did not write, and for text
// larger than kMaxRunFileBytes.
RunFile ParseRun(std::string_view text);
// The run in `file`: a plain file no larger than kMaxRunFileBytes; a folder,
// a pipe or a device is refused without waiting on it.
RunFile ReadRunFile(const std::filesystem::path& file);

// The program's own name and version, as a run file names its maker.
std::string ThisProgram();

}  // namespace zwerk::recording
