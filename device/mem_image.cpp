/*
 * Builds and parses memory-image files: a 7-byte header, then the data. The picture and sprite
 * encoders lay out their data and hand it to EncodeMemImage, which WriteMemImageFile also calls
 * before saving. Encoding errors throw, while DecodeMemImage reports a bad or short file in its
 * status and returns a view into the caller's bytes.
 */
#include "device/mem_image.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace zwerk {
namespace {

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t w) {
  out.push_back(static_cast<std::uint8_t>(w & 0xFF));
  out.push_back(static_cast<std::uint8_t>(w >> 8));
}

// Low byte first: 00 A0 reads as 0xA000. The caller must make sure that at + 1 is inside the span.
std::uint16_t GetWord(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

std::vector<std::uint8_t> EncodeMemImage(const MemImageHeader& header,
                                         std::span<const std::uint8_t> data) {
  if (data.size() != header.length)
    throw std::invalid_argument("memory image: data size differs from the length field");
  std::vector<std::uint8_t> out;
  out.reserve(kMemImageHeaderSize + data.size());
  out.push_back(kMemImageMagic);
  PutWord(out, header.segment);
  PutWord(out, header.address);
  PutWord(out, header.length);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

void WriteMemImageFile(const std::filesystem::path& path, const MemImageHeader& header,
                       std::span<const std::uint8_t> data) {
  // Encoding comes before the open, so a length mismatch throws while an existing file is still
  // untouched.
  const std::vector<std::uint8_t> bytes = EncodeMemImage(header, data);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error(path.string() + ": " + std::strerror(errno));
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also catches a late write error.
  out.close();
  if (!out) throw std::runtime_error(path.string() + ": write failed");
}

DecodedMemImage DecodeMemImage(std::span<const std::uint8_t> file) {
  DecodedMemImage result;
  // The early return leaves the default status, kBadHeader.
  if (file.size() < kMemImageHeaderSize || file[0] != kMemImageMagic) return result;
  result.header = {GetWord(file, 1), GetWord(file, 3), GetWord(file, 5)};
  const std::size_t available = file.size() - kMemImageHeaderSize;
  // Bytes past the length field's count are ignored; a 10-byte file with length 5 yields 3 bytes
  // and kShortData.
  const std::size_t taken = std::min<std::size_t>(available, result.header.length);
  result.data = file.subspan(kMemImageHeaderSize, taken);
  result.status = taken < result.header.length ? MemImageStatus::kShortData : MemImageStatus::kOk;
  return result;
}

std::vector<std::uint8_t> EncodePlainPicture(std::span<const std::uint8_t, 64000> pixels) {
  return EncodeMemImage({kFrameSegment, 0, 64000}, pixels);
}

std::vector<std::uint8_t> EncodePalettePicture(std::span<const std::uint8_t, 64000> pixels,
                                               std::span<const std::uint8_t, 768> palette) {
  std::vector<std::uint8_t> data(pixels.begin(), pixels.end());
  data.insert(data.end(), palette.begin(), palette.end());
  // 64,000 pixel bytes plus 768 for the palette, which follows them directly.
  return EncodeMemImage({kFrameSegment, 0, 64768}, data);
}

std::vector<std::uint8_t> EncodeSpriteFile(int width, int height,
                                           std::span<const std::uint8_t> pixels) {
  if (width <= 0 || height <= 0 || width * 8 > 0xFFFF ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::invalid_argument("sprite record: bad size");
  std::vector<std::uint8_t> record;
  PutWord(record, static_cast<std::uint16_t>(width * 8));
  PutWord(record, static_cast<std::uint16_t>(height));
  record.insert(record.end(), pixels.begin(), pixels.end());
  // The 4 size bytes count too, so at most 65,531 pixels fit the 16-bit length.
  if (record.size() > 0xFFFF) throw std::invalid_argument("sprite record: too large");
  return EncodeMemImage({0, 0, static_cast<std::uint16_t>(record.size())}, record);
}

}  // namespace zwerk
