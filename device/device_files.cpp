// File services: memory-image pictures and sprites, integer text files.
#include <algorithm>

#include "device/device.h"
#include "device/file_io.h"
#include "device/integer_text.h"
#include "device/mem_image.h"

namespace zwerk {

namespace {

// A memory-image file is never read past what its length field can cover.
constexpr std::size_t kMemImageBound = kMemImageHeaderSize + 0xFFFF;

}  // namespace

std::filesystem::path Device::PathOf(std::string_view name) const {
  const bool saved = std::find(kSavedFiles.begin(), kSavedFiles.end(), name) != kSavedFiles.end();
  return (saved ? saveDir_ : artDir_) / std::string(name);
}

// The street picture is loaded every frame, so the path and the message are
// made once per file, and a cached file costs one stat.
const Device::CachedFile& Device::ReadImageFile(std::string_view name) {
  auto it = imageCache_.find(name);
  if (it == imageCache_.end()) {
    it = imageCache_.emplace(std::string(name), CachedFile{}).first;
    it->second.path = PathOf(name);
    it->second.place = it->second.path.string();
  }
  CachedFile& entry = it->second;
  file_io::FileStamp now;
  if (file_io::Cause cause = file_io::StampOf(entry.path, now); !cause.empty())
    Fatal(cause, entry.place);
  if (entry.read && entry.stamp == now) return entry;
  entry.read = false;  // a failed read below leaves nothing stale behind
  if (file_io::Cause cause =
          file_io::ReadPlainFile(entry.path, kMemImageBound, entry.bytes, &entry.stamp);
      !cause.empty())
    Fatal(cause, entry.place);
  entry.read = true;
  return entry;
}

void Device::LoadMemImage(std::string_view name, std::span<std::uint8_t> dest, bool toHeaderPlace) {
  const CachedFile& file = ReadImageFile(name);
  const std::string& place = file.place;
  const DecodedMemImage image = DecodeMemImage(file.bytes);
  if (image.status == MemImageStatus::kBadHeader) Fatal("Bad file mode", place);
  std::size_t offset = 0;
  if (toHeaderPlace) {
    // Only the frame may be named: nothing outside it is ever written.
    if (image.header.segment != kFrameSegment ||
        image.header.address + std::size_t{image.header.length} > Frame::kTotalBytes)
      Fatal("Bad file mode", place);
    offset = image.header.address;
  } else if (image.header.length > dest.size()) {
    Fatal("Sprite file too large for its slot", place);
  }
  std::copy(image.data.begin(), image.data.end(),
            dest.begin() + static_cast<std::ptrdiff_t>(offset));
  if (image.status == MemImageStatus::kShortData) Fatal("Bad file mode", place);
}

void Device::LoadPicture(std::string_view name) {
  LoadMemImage(name, frame_.bytes, /*toHeaderPlace=*/false);
}

void Device::LoadPictureWithPalette(std::string_view name) {
  LoadMemImage(name, frame_.bytes, /*toHeaderPlace=*/true);
  SetPaletteFromFrame();
}

void Device::LoadSprite(std::string_view name, SpriteSlot& slot) {
  slot.SetFile(name);
  LoadMemImage(name, slot.Bytes(), /*toHeaderPlace=*/false);
}

std::vector<std::int16_t> Device::ReadIntegers(std::string_view name, std::size_t count) {
  const std::string place = PathOf(name).string();
  std::vector<std::uint8_t> file;
  file_io::FileStamp stamp;
  if (file_io::Cause cause = file_io::ReadPlainFile(PathOf(name), kIntegerFileBound, file, &stamp);
      !cause.empty())
    Fatal(cause, place);
  auto values = ParseIntegers(
      std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), count);
  if (!values) Fatal("Input past end of file", place);
  integerFileStamps_.insert_or_assign(std::string(name), stamp);
  return *values;
}

std::optional<std::vector<std::int16_t>> Device::ReadIntegersIfChanged(std::string_view name,
                                                                       std::size_t count) {
  const std::filesystem::path path = PathOf(name);
  file_io::FileStamp now;
  if (!file_io::StampOf(path, now).empty()) return std::nullopt;
  if (const auto known = integerFileStamps_.find(name);
      known != integerFileStamps_.end() && known->second == now)
    return std::nullopt;
  std::vector<std::uint8_t> file;
  if (!file_io::ReadPlainFile(path, kIntegerFileBound, file).empty()) return std::nullopt;
  return ParseIntegers(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()),
                       count);
}

void Device::WriteIntegers(std::string_view name, std::span<const std::int16_t> values) {
  const std::filesystem::path target = PathOf(name);
  if (file_io::Cause cause = file_io::ReplaceFile(target, FormatIntegerLine(values));
      !cause.empty())
    Fatal(cause, target.string());
  file_io::FileStamp written;
  if (file_io::StampOf(target, written).empty())
    integerFileStamps_.insert_or_assign(std::string(name), written);
  else
    integerFileStamps_.erase(std::string(name));
}

}  // namespace zwerk
