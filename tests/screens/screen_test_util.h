#pragma once
// Helpers for driving the front-end screens on the headless host: frames and
// values taken at chosen virtual times while a screen runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "device/cp437.h"
#include "tests/support/test_support.h"

namespace zwerk::test {

// The frame as shown at `ms`, filled in when the screen under test gets there.
inline std::shared_ptr<std::optional<Frame>> FrameAt(Rig& rig, std::int64_t ms) {
  auto seen = std::make_shared<std::optional<Frame>>();
  rig.host.At(Ms(ms), [seen](const Frame& frame, host::Nanos) { *seen = frame; });
  return seen;
}

// A value of the game (or anything else) read at `ms`.
template <typename T>
std::shared_ptr<std::optional<T>> ValueAt(Rig& rig, std::int64_t ms, std::function<T()> read) {
  auto seen = std::make_shared<std::optional<T>>();
  rig.host.At(Ms(ms), [seen, read](const Frame&, host::Nanos) { *seen = read(); });
  return seen;
}

// Runs `act` on the game at `ms` (e.g. to mark a pixel or change a file).
inline void DoAt(Rig& rig, std::int64_t ms, std::function<void()> act) {
  rig.host.At(Ms(ms), [act](const Frame&, host::Nanos) { act(); });
}

// The first time in [fromMs, toMs), looked at every `stepMs`, at which `shows`
// holds for the frame.
inline std::shared_ptr<std::optional<std::int64_t>> FirstShown(
    Rig& rig, std::int64_t fromMs, std::int64_t toMs, std::function<bool(const Frame&)> shows,
    std::int64_t stepMs = 1) {
  auto first = std::make_shared<std::optional<std::int64_t>>();
  for (std::int64_t ms = fromMs; ms < toMs; ms += stepMs)
    rig.host.At(Ms(ms), [first, shows, ms](const Frame& frame, host::Nanos) {
      if (!*first && shows(frame)) *first = ms;
    });
  return first;
}

// What the game's own UTF-8 text looks like when read back off the frame.
inline std::string OnScreen(std::string_view utf8) { return Utf8ToCp437(utf8); }

// The top-left pixel of a text cell.
inline std::uint8_t CellPixel(const Frame& frame, int row, int column) {
  return frame.At(8 * (column - 1), 8 * (row - 1));
}

// The defaults start-up leaves before the main menu first opens.
inline void SetStartUpDefaults(GameState& s) {
  s.mainMenuRow = 9;
  s.menuDrawn = 0;
  s.menuRow = 8;
  s.lives = 3;
  s.gameSpeed = 1;
}

}  // namespace zwerk::test
