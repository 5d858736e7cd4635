#pragma once
// The memory-image file: FD, segment, address, length (little-endian), data.
// One encoder and one decoder, shared by the game's loader and the art tools.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zwerk {

inline constexpr std::uint8_t kMemImageMagic = 0xFD;
inline constexpr std::uint16_t kFrameSegment = 0xA000;
inline constexpr std::size_t kMemImageHeaderSize = 7;

struct MemImageHeader {
  std::uint16_t segment = 0;
  std::uint16_t address = 0;
  std::uint16_t length = 0;
};

std::vector<std::uint8_t> EncodeMemImage(const MemImageHeader& header,
                                         std::span<const std::uint8_t> data);

// Writes the file whole; throws std::runtime_error naming the cause on failure.
void WriteMemImageFile(const std::filesystem::path& path, const MemImageHeader& header,
                       std::span<const std::uint8_t> data);

enum class MemImageStatus {
  kOk,
  kBadHeader,  // shorter than 7 bytes, or the first byte is not FD
  kShortData,  // fewer data bytes than the length field says
};

struct DecodedMemImage {
  MemImageStatus status = MemImageStatus::kBadHeader;
  MemImageHeader header;
  // The data bytes present in the file, at most header.length of them; for
  // kShortData this is the part that was there.
  std::span<const std::uint8_t> data;
};

// Parses a whole file's bytes; the returned span points into `file`.
DecodedMemImage DecodeMemImage(std::span<const std::uint8_t> file);

// Convenience for pictures: a plain 64,000-byte frame, or one with its palette.
std::vector<std::uint8_t> EncodePlainPicture(std::span<const std::uint8_t, 64000> pixels);
std::vector<std::uint8_t> EncodePalettePicture(std::span<const std::uint8_t, 64000> pixels,
                                               std::span<const std::uint8_t, 768> palette);
// A sprite file: its record is width*8, height, then w*h pixel bytes row by row.
std::vector<std::uint8_t> EncodeSpriteFile(int width, int height,
                                           std::span<const std::uint8_t> pixels);

}  // namespace zwerk
