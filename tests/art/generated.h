#pragma once
// The art generator's output, built once per test program, looked up by file name.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "device/mem_image.h"
#include "tools/art/data_set.h"

namespace zwerk::art::test {

inline const std::map<std::string, std::vector<std::uint8_t>>& Generated() {
  static const auto files = [] {
    std::map<std::string, std::vector<std::uint8_t>> m;
    for (DataFile& f : BuildArtFiles()) m[f.name] = std::move(f.bytes);
    return m;
  }();
  return files;
}

// A sprite file's record, read back from its bytes.
struct Record {
  int w = 0, h = 0;
  std::span<const std::uint8_t> pixels;
  std::size_t record_bytes = 0;
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * w + x)]; }
};

inline Record SpriteRecord(const std::string& name) {
  const DecodedMemImage d = DecodeMemImage(Generated().at(name));
  Record r;
  if (d.status != MemImageStatus::kOk || d.data.size() < 4) return r;
  r.w = (d.data[0] | (d.data[1] << 8)) / 8;
  r.h = d.data[2] | (d.data[3] << 8);
  r.record_bytes = 4 + static_cast<std::size_t>(r.w * r.h);
  if (d.data.size() >= r.record_bytes) r.pixels = d.data.subspan(4, r.record_bytes - 4);
  return r;
}

// A picture's 64,000 pixels.
inline std::span<const std::uint8_t> PicturePixels(const std::string& name) {
  return DecodeMemImage(Generated().at(name)).data.subspan(0, 64000);
}

}  // namespace zwerk::art::test
