// File services: memory-image pictures and sprites, integer text files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "device/device.h"
#include "device/integer_text.h"
#include "device/mem_image.h"

namespace zwerk {

namespace {

std::string WriteErrorMessage(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return "Disk full";
    case EACCES:
    case EPERM:
    case EROFS:
      return "Permission denied";
    default:
      return std::string("Device I/O error (") + std::strerror(err) + ")";
  }
}

}  // namespace

std::filesystem::path Device::PathOf(std::string_view name) const {
  const bool saved = std::find(kSavedFiles.begin(), kSavedFiles.end(), name) != kSavedFiles.end();
  return (saved ? saveDir_ : artDir_) / std::string(name);
}

std::vector<std::uint8_t> Device::ReadWholeFile(std::string_view name, std::string_view place) {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) Fatal("File not found", place);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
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
  struct stat st {};
  if (::stat(entry.path.c_str(), &st) != 0) Fatal("File not found", entry.place);
  const std::int64_t modified =
      std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  if (entry.size == st.st_size && entry.modified == modified && entry.inode == st.st_ino)
    return entry;
  entry.size = -1;  // a failed read below leaves nothing stale behind
  entry.bytes = ReadWholeFile(name, entry.place);
  entry.size = st.st_size;
  entry.modified = modified;
  entry.inode = st.st_ino;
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
  LoadMemImage(name, slot.Bytes(), /*toHeaderPlace=*/false);
}

std::vector<std::int16_t> Device::ReadIntegers(std::string_view name, std::size_t count) {
  const std::string place = PathOf(name).string();
  const std::vector<std::uint8_t> file = ReadWholeFile(name, place);
  auto values = ParseIntegers(
      std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), count);
  if (!values) Fatal("Input past end of file", place);
  return *values;
}

void Device::WriteIntegers(std::string_view name, std::span<const std::int16_t> values) {
  const std::filesystem::path target = PathOf(name);
  const std::string place = target.string();
  // A file marked read-only stays as it is, even where the folder would let
  // us replace it.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && (st.st_mode & 0222) == 0)
    Fatal("Permission denied", place);

  const std::string line = FormatIntegerLine(values);
  const std::filesystem::path temp = target.parent_path() / ("." + std::string(name) + ".new");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Fatal(WriteErrorMessage(errno), place);
  std::size_t done = 0;
  int err = 0;
  while (done < line.size() && err == 0) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    Fatal(WriteErrorMessage(err), place);
  }
}

}  // namespace zwerk
