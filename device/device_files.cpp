// File services: memory-image pictures and sprites, integer text files.
#include <algorithm>

#include "device/device.h"
#include "device/integer_text.h"
#include "device/mem_image.h"
#include "os/file_io.h"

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
  if (file_io::Cause cause = file_io::ReadPlainFile(PathOf(name), kIntegerFileBound, file);
      !cause.empty())
    Fatal(cause, place);
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  auto values = ParseIntegers(text, count);
  if (!values) Fatal("Input past end of file", place);
  savedBytes_.insert_or_assign(std::string(name), std::string(text));
  return *values;
}

}  // namespace zwerk
