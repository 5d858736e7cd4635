/*
 * Builds a small playable scene in a temporary folder and advances it one frame per call, so that
 * frame work can be timed without the game's own art. The constructor writes made-up picture and
 * sprite files under the names the catalogue lists, loads them through a real Device, and sets the
 * starting state. Each RunFrame does the work and then moves the skater; the destructor deletes
 * the folder.
 */
#include "bench/run_frame_rig.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "assets/sprite_catalogue.h"
#include "device/mem_image.h"
#include "run/run_frame.h"

namespace zwerk {
namespace {

namespace fs = std::filesystem;

// 40 by 50 is 2000 pixels at a byte each, well within the 3002 bytes of a skater slot.
constexpr int kSkaterWidth = 40, kSkaterHeight = 50;
// Every obstacle is drawn at y 166 or lower, 14 rows fit everywhere.
constexpr int kObstacleHeight = 14, kObstacleMaxWidth = 90;

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The seed is the slot number, so different slots get different pixel values.
std::vector<std::uint8_t> Sprite(int width, int height, std::uint8_t seed) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width * height));
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(seed + i % 13);
  return EncodeSpriteFile(width, height, px);
}

// A street picture and sprites about as large as the game's own.
void WriteBenchData(const fs::path& dir) {
  std::vector<std::uint8_t> street(Frame::kVisibleBytes);
  for (std::size_t i = 0; i < street.size(); ++i)
    street[i] = static_cast<std::uint8_t>(i / 320 + i % 7);
  WriteFile(dir / "bg._dt",
            EncodePlainPicture(std::span<const std::uint8_t, 64000>(street.data(), 64000)));
  for (const SpriteFile& f : SkaterSpriteFiles())
    WriteFile(dir / f.name, Sprite(kSkaterWidth, kSkaterHeight, static_cast<std::uint8_t>(f.slot)));
  for (const SpriteFile& f : ObstacleSpriteFiles()) {
    // A word is two bytes, and 4 bytes are kept back from the pixels. Slot 54 has 201 words: 398
    // bytes over 14 rows give a width of 28. Slot 60 would reach 234 and is cut to 90.
    const int pixels = 2 * SlotCapacityWords(f.slot) - 4;
    const int width = std::min(pixels / kObstacleHeight, kObstacleMaxWidth);
    WriteFile(dir / f.name, Sprite(width, kObstacleHeight, static_cast<std::uint8_t>(f.slot)));
  }
}

}  // namespace

// The process number in the folder name keeps two benchmarks running at once apart.
BenchRig::BenchRig()
    : dir(fs::temp_directory_path() / ("zwerk-bench-" + std::to_string(::getpid()))) {
  fs::create_directories(dir);
  WriteBenchData(dir);
  device = std::make_unique<Device>(host, dir);
  game = std::make_unique<Game>(*device);
  SizeAndLoadSprites(*device, game->slots);
  GameState& s = game->state;
  // Level 1, screen 3: two obstacles, two rides and a landing, and no bail to wait on.
  s.character = 1;
  s.lives = 3;
  s.level = 1;
  s.screenNumber = 3;
  s.gameSpeed = 3;
  s.skaterX = 1;
  s.skaterY = 145;
}

BenchRig::~BenchRig() {
  // With an error code remove_all reports failure without a filesystem exception, which must not
  // leave a destructor.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void BenchRig::RunFrame() {
  RunFrameWork(*game);
  GameState& s = game->state;
  // x runs 1, 3, 5 up to 269 and then starts again at 1, a cycle of 135 frames. At 269 a 40-pixel
  // skater still ends inside the 320-pixel row.
  s.skaterX = s.skaterX >= 269 ? 1 : static_cast<std::int16_t>(s.skaterX + 2);
}

}  // namespace zwerk
