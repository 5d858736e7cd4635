#pragma once
// A run sent to the board, read and played again before it is believed.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "recording/run_file.h"

namespace zwerk::board {

struct Checked {
  bool proven = false;
  int reached = 0;     // the score at the level end, when there was one
  std::string reason;  // why it is not proven
};

// Plays `run` again on the art in `data` for at most `limit` of wall time.
Checked CheckRun(const recording::RunFile& run, const std::filesystem::path& data,
                 std::chrono::milliseconds limit);

// What names a run on the board: the SHA-256 of its text as the one writer
// writes it, in hex, so a copy with CR LF line ends is the same run.
std::string RunDigest(const recording::RunFile& run);

}  // namespace zwerk::board
