#pragma once
// Shared test helpers: temporary game folders, small generated data files,
// and a fresh game on the headless host.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "device/device.h"
#include "game/game.h"
#include "host/headless/headless_host.h"
#include "tests/support/exit_status.h"

namespace zwerk::test {

// A whole file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

// A fresh folder under the system's temp directory, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void Write(std::string_view name, std::string_view bytes) const;
  void Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
  std::string Read(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

constexpr host::Nanos Ms(std::int64_t ms) { return ms * 1'000'000; }

// The colour every pixel of fixture sprite `slot` has: tells drawn slots apart.
constexpr std::uint8_t FixtureSpriteColour(int slot) {
  return static_cast<std::uint8_t>(100 + slot);
}
// The flat colour of fixture picture `name` (plain pictures) — distinct per name.
std::uint8_t FixturePictureColour(std::string_view name);
inline constexpr int kFixtureSpriteSize = 4;

// Writes every data file the game reads: plain and palette pictures filled
// with one colour each, 4x4 sprites of FixtureSpriteColour, and fresh saved
// files (two zeros, five zeros).
void WriteFixtureData(const TempDir& dir);

// Virtual time after which a rig's program is stopped (HeadlessHost::kStoppedStatus).
inline constexpr std::int64_t kRigTimeLimitMs = 3'600'000;

// A device and game record on the headless host, in a folder of fixture data
// (or of the real generated data with `realData`).
struct Rig {
  explicit Rig(bool realData = false);

  void Press(std::int64_t atMs, std::string keyString) {
    host.Press(Ms(atMs), std::move(keyString));
  }
  // Sizes the slots and loads every sprite, as start-up does.
  void LoadSprites();

  TempDir dir;
  HeadlessHost host;
  Device device;
  Game game;
};

// Cells of text on the frame: the code page 437 character drawn at row/column
// in `colour` over colour 0, or '\xff' when the cell is anything else.
char CellChar(const Frame& frame, int row, int column, int colour = 2);
// Text of `length` cells from row/column, as CellChar gives them.
std::string CellText(const Frame& frame, int row, int column, int length, int colour = 2);

// Every cell of the screen in reading order, rows not separated, so a message
// that wrapped onto the next row is found whole.
std::string ScreenText(const Frame& frame, int colour);

// Marks a file read-only to everyone, its owner too, as each system does it.
void MarkReadOnly(const std::filesystem::path& file);

// The generated data folder of the build, when the build made one.
std::filesystem::path RealDataDir();

}  // namespace zwerk::test
