/*
 * Proves a run by playing it again and names it by a digest of its text. CheckRun sets a
 * wall-clock deadline, plays, and compares the score at the level end with the one claimed.
 * RunDigest formats the parsed run afresh before hashing.
 */
#include "tools/board/run_check.h"

#include <openssl/evp.h>

#include "tools/replay/attempt_replay.h"

namespace zwerk::board {

Checked CheckRun(const recording::RunFile& run, const std::filesystem::path& data,
                 std::chrono::milliseconds limit) {
  AttemptReplay replay(run, data);
  // Set before Play, which would otherwise run without this limit.
  replay.GiveUpAt(AttemptReplay::Clock::now() + limit);
  replay.device().SetProgramName("zwerk-board");
  const std::optional<GameState> end = replay.Play();
  const std::string claimed = std::to_string(run.score);
  // Asked first, because a run given up also leaves `end` empty.
  if (replay.GaveUp())
    return {false, 0,
            "the run did not reach its level end within the board's " +
                std::to_string(limit.count()) + " ms"};
  if (!end) return {false, 0, "the run has no level end (it claims " + claimed + ")"};
  if (end->score != run.score)
    return {false, end->score,
            "the run reaches score " + std::to_string(end->score) + ", not the " + claimed +
                " it claims"};
  return {true, end->score, {}};
}

std::string RunDigest(const recording::RunFile& run) {
  const std::string text = recording::FormatRun(run);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // Two digits a byte, high half first: 0xAF gives "af", and the 32 bytes give 64 digits.
  for (unsigned i = 0; i < size; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

}  // namespace zwerk::board
