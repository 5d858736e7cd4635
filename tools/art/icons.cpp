#include "tools/art/icons.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/window_icon.h"
#include "tools/art/figure.h"
#include "tools/art/pictures.h"
#include "tools/art/street_band.h"

namespace zwerk::art {
namespace {

// The drawing is pixel art at this size; larger icons enlarge it whole, smaller
// ones average it down.
constexpr int kMaster = 64;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb ToRgb(const Rgb6& c) {
  return {Expand6To8(c.r) / 1.0, Expand6To8(c.g) / 1.0, Expand6To8(c.b) / 1.0};
}

using Master = std::array<Rgb, kMaster * kMaster>;

// The game's icon; for the replay driver's, a night-blue sky and a play mark
// over the lower right, so the two programs never look alike.
enum class Program { kGame, kReplay };

Rgb AtNight(const Rgb& c) {
  const double grey = (c.r + c.g + c.b) / 3;
  return {grey * 0.35 + 10, grey * 0.45 + 20, grey * 0.6 + 60};
}

void DrawPlayMark(Master& px) {
  // A right-pointing triangle with a dark rim, its tip at the right edge.
  constexpr double kLeft = 33, kTop = 33, kSide = 28;
  for (int y = 0; y < kMaster; ++y)
    for (int x = 0; x < kMaster; ++x) {
      const double dx = x + 0.5 - kLeft, dy = std::abs(y + 0.5 - kTop - kSide / 2);
      const double half = (kSide - dx) / 2;  // narrows to the tip
      if (dx < 0 || dy > half) continue;
      const bool rim = dx < 2.5 || dy > half - 2.5;
      px[y * kMaster + x] = rim ? Rgb{20, 6, 30} : Rgb{250, 236, 120};
    }
}

Master DrawMaster(Program program) {
  Master px{};
  // The title's sunset and skyline, from the strip left of "DAY" where no
  // lettering falls.
  const PalettePicture title = TitlePicture();
  constexpr int kSkyX = 0, kSkyY = 86;
  for (int y = 0; y < kMaster; ++y)
    for (int x = 0; x < kMaster; ++x) {
      const std::uint8_t i = title.pixels.At(kSkyX + x, kSkyY + y);
      const Rgb sky =
          ToRgb({title.palette[3 * i], title.palette[3 * i + 1], title.palette[3 * i + 2]});
      px[y * kMaster + x] = program == Program::kReplay ? AtNight(sky) : sky;
    }
  // The first skater in the ollie's first pose, with a dark rim so the figure
  // stands out against the sky at every size.
  Canvas rider = RenderRider(CharacterLook(1), RiderPose(1), kUnpainted);
  constexpr std::uint8_t kRim = 254;
  Canvas framed(rider.Width() + 2, rider.Height() + 2, kUnpainted);
  framed.Blit(rider, 1, 1);
  framed.OutlineAround(kUnpainted, kRim);
  const int ox = (kMaster - framed.Width()) / 2, oy = (kMaster - framed.Height()) / 2 - 2;
  for (int y = 0; y < framed.Height(); ++y)
    for (int x = 0; x < framed.Width(); ++x) {
      const std::uint8_t c = framed.At(x, y);
      if (c == kUnpainted || ox + x < 0 || oy + y < 0 || ox + x >= kMaster || oy + y >= kMaster)
        continue;
      px[(oy + y) * kMaster + ox + x] = c == kRim ? Rgb{20, 6, 30} : ToRgb(DefaultPalette()[c]);
    }
  if (program == Program::kReplay) DrawPlayMark(px);
  return px;
}

// How much of the pixel's area lies inside a square with rounded corners.
double Coverage(int x, int y, int size) {
  const double radius = std::max(size * 0.18, 3.5);  // a corner pixel clear at 16 px too
  constexpr int kSamples = 4;
  int inside = 0;
  for (int sy = 0; sy < kSamples; ++sy)
    for (int sx = 0; sx < kSamples; ++sx) {
      const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
      const double dx = std::max({radius - px, px - (size - radius), 0.0});
      const double dy = std::max({radius - py, py - (size - radius), 0.0});
      inside += dx * dx + dy * dy <= radius * radius;
    }
  return static_cast<double>(inside) / (kSamples * kSamples);
}

// The part of the drawing an icon shows: small icons close in on the skater,
// so a few pixels still read as a figure on a board.
struct View {
  int x = 0, y = 0, side = kMaster;
};

Icon Render(const Master& master, int size, View view) {
  Icon icon{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4))};
  // Each icon pixel averages the drawing's pixels under it on an 8x8 grid:
  // whole enlargements stay crisp, reductions are smoothed.
  constexpr int kGrid = 8;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Rgb sum;
      for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx) {
          const int mx = view.x + (x * kGrid + gx) * view.side / (size * kGrid);
          const int my = view.y + (y * kGrid + gy) * view.side / (size * kGrid);
          const Rgb& c = master[my * kMaster + mx];
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
        }
      constexpr double kCount = kGrid * kGrid;
      std::uint8_t* out = &icon.rgba[static_cast<std::size_t>((y * size + x) * 4)];
      out[0] = static_cast<std::uint8_t>(std::lround(sum.r / kCount));
      out[1] = static_cast<std::uint8_t>(std::lround(sum.g / kCount));
      out[2] = static_cast<std::uint8_t>(std::lround(sum.b / kCount));
      out[3] = static_cast<std::uint8_t>(std::lround(255 * Coverage(x, y, size)));
    }
  return icon;
}

std::vector<Icon> IconsOf(Program program) {
  const Master master = DrawMaster(program);
  std::vector<Icon> icons;
  for (const int size : kIconSizes)
    icons.push_back(Render(master, size, size <= 32 ? View{6, 2, 52} : View{}));
  return icons;
}

}  // namespace

std::vector<Icon> BuildIcons() { return IconsOf(Program::kGame); }

std::vector<Icon> BuildReplayIcons() { return IconsOf(Program::kReplay); }

namespace {

std::vector<std::uint8_t> EncodePng(const Icon& icon) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(icon.size);
  image.height = static_cast<png_uint_32>(icon.size);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t length = 0;
  std::vector<std::uint8_t> bytes;
  if (png_image_write_get_memory_size(image, length, 0, icon.rgba.data(), 0, nullptr))
    bytes.resize(length);
  if (bytes.empty() ||
      !png_image_write_to_memory(&image, bytes.data(), &length, 0, icon.rgba.data(), 0, nullptr))
    throw std::runtime_error(std::string("cannot encode an icon: ") + image.message);
  bytes.resize(length);
  return bytes;
}

// Through a stream, which opens any path the platform can name.
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size())))
    throw std::runtime_error("cannot write " + file.string());
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> WindowsIconFile(const std::vector<Icon>& all) {
  constexpr std::uint32_t kHeader = 6, kEntry = 16;
  // An icon file names sizes up to 256 only.
  std::vector<Icon> icons;
  for (const Icon& icon : all)
    if (icon.size <= kLargestWindowsIcon) icons.push_back(icon);
  std::vector<std::uint8_t> file;
  PutLittle(file, 0, 2);  // reserved
  PutLittle(file, 1, 2);  // an icon, not a cursor
  PutLittle(file, static_cast<std::uint32_t>(icons.size()), 2);
  std::vector<std::vector<std::uint8_t>> images;
  auto offset = static_cast<std::uint32_t>(kHeader + kEntry * icons.size());
  for (const Icon& icon : icons) {
    images.push_back(EncodePng(icon));
    const auto side = static_cast<std::uint32_t>(icon.size >= 256 ? 0 : icon.size);  // 0 is 256
    PutLittle(file, side, 1);
    PutLittle(file, side, 1);
    PutLittle(file, 0, 1);   // not a palette image
    PutLittle(file, 0, 1);   // reserved
    PutLittle(file, 1, 2);   // planes
    PutLittle(file, 32, 2);  // bits per pixel
    PutLittle(file, static_cast<std::uint32_t>(images.back().size()), 4);
    PutLittle(file, offset, 4);
    offset += static_cast<std::uint32_t>(images.back().size());
  }
  for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

void WriteIcons(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::vector<Icon> icons = BuildIcons();
  for (const Icon& icon : icons) {
    const std::string size = std::to_string(icon.size);
    WriteBytes(dir / (size + "x" + size + ".png"), EncodePng(icon));
  }
  WriteBytes(dir / kWindowsIconName, WindowsIconFile(icons));
  WriteBytes(dir / kReplayWindowsIconName, WindowsIconFile(BuildReplayIcons()));
}

}  // namespace zwerk::art

namespace zwerk::art {

void WriteWindowIcon(const std::filesystem::path& file) {
  for (const Icon& icon : BuildIcons()) {
    if (icon.size != host::kWindowIconSize) continue;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(icon.rgba.data()),
              static_cast<std::streamsize>(icon.rgba.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace zwerk::art
