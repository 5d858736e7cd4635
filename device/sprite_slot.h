#pragma once
// A sprite slot: a fixed number of 16-bit words holding one sprite record
// (word 0 = width*8, word 1 = height, then the pixel bytes row by row).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zwerk {

class SpriteSlot {
 public:
  SpriteSlot() = default;
  explicit SpriteSlot(std::size_t words) : bytes_(words * 2, 0) {}

  std::size_t CapacityWords() const { return bytes_.size() / 2; }
  std::span<std::uint8_t> Bytes() { return bytes_; }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }

  std::uint16_t Word(std::size_t i) const {
    return static_cast<std::uint16_t>(bytes_[2 * i] | (bytes_[2 * i + 1] << 8));
  }
  int Width() const { return bytes_.size() < 4 ? 0 : Word(0) / 8; }
  int Height() const { return bytes_.size() < 4 ? 0 : Word(1); }
  // The pixels, or an empty span when the record claims more than the slot holds.
  std::span<const std::uint8_t> Pixels() const {
    const std::size_t n = static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height());
    if (bytes_.size() < 4 || n > bytes_.size() - 4) return {};
    return std::span<const std::uint8_t>(bytes_).subspan(4, n);
  }

  // The file the slot was loaded from, so a record that cannot be drawn is
  // reported with the file it came from.
  const std::string& file() const { return file_; }
  void SetFile(std::string_view name) { file_ = name; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::string file_;
};

enum class DrawAction { kCopy, kXor };

}  // namespace zwerk
