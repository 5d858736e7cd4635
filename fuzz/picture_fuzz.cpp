// A picture file into the frame: with a destination (a plain picture at frame
// offset 0) and without one (where its header says, then its palette). The
// frame ends as the file's bytes placed over it, plus the fatal-error screen
// when the file is refused.
#include <algorithm>

#include "device/mem_image.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace zwerk;

constexpr std::uint8_t kUntouched = 0xA5;

void Check(const DecodedMemImage& image, bool toHeaderPlace) {
  fuzz::Machine m;
  m.device.mutableFrame().bytes.fill(kUntouched);
  Frame expected = m.device.frame();
  const int status = m.Run([&] {
    toHeaderPlace ? m.device.LoadPictureWithPalette("pic._dt") : m.device.LoadPicture("pic._dt");
  });

  const bool inFrame = !toHeaderPlace || (image.header.segment == kFrameSegment &&
                                          std::size_t{image.header.address} + image.header.length <=
                                              Frame::kTotalBytes);
  const std::size_t at = toHeaderPlace ? image.header.address : 0;
  if (image.status != MemImageStatus::kBadHeader && inFrame)
    std::copy(image.data.begin(), image.data.end(), expected.bytes.begin() + at);
  if (image.status == MemImageStatus::kOk && inFrame) {
    ZWERK_FUZZ_CHECK(status == -1);
    if (toHeaderPlace) {
      for (std::size_t i = 0; i < expected.palette.size(); ++i) {
        const std::uint8_t* c = &expected.bytes[Frame::kPaletteOffset + 3 * i];
        expected.palette[i] = {static_cast<std::uint8_t>(c[0] & 63),
                               static_cast<std::uint8_t>(c[1] & 63),
                               static_cast<std::uint8_t>(c[2] & 63)};
      }
    }
  } else {
    ZWERK_FUZZ_CHECK(status == 255);
    // A refused file is named with its folder.
    static const fuzz::FatalOverlay fatal("Bad file mode",
                                          (fuzz::ScratchFolder() / "pic._dt").string());
    fatal.PrintOver(expected);
  }
  ZWERK_FUZZ_CHECK(fuzz::SameScreen(m.device.frame(), expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteScratch("pic._dt", data, size);
  const DecodedMemImage image = DecodeMemImage({data, size});
  Check(image, /*toHeaderPlace=*/false);
  Check(image, /*toHeaderPlace=*/true);
  return 0;
}
