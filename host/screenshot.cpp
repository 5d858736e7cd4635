/*
 * Saves a frame as a PNG under a time-stamped name and, for the 4:3 aspect, a second PNG with each
 * pixel enlarged to a 5x6 block. SaveScreenshot makes the folder, picks a free name, then writes,
 * noting each path before its file is begun. A standard exception on the way removes the noted
 * files and leaves as a ScreenshotError.
 */
#include "host/screenshot.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "host/frame_png.h"
#include "host/local_time.h"
#include "host/png_writer.h"

namespace zwerk::host {
namespace {

constexpr int kAcross = 5, kDown = 6;  // 1600x1200

// zwerk-day-2026-12-22-203112, with -2, -3... when that second has one already.
std::filesystem::path FreeName(const std::filesystem::path& folder, std::time_t when) {
  const std::tm local = LocalTime(when);
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d-%H%M%S", &local);
  const std::string base = std::string("zwerk-day-") + stamp.data();
  // A name is free when neither it nor its 4:3 copy's name is taken.
  std::string stem = base;
  // Both names are tested whatever the aspect, so a plain picture does not take the stem of an
  // older 4:3 copy.
  for (int n = 2; std::filesystem::exists(folder / (stem + ".png")) ||
                  std::filesystem::exists(folder / (stem + "-4x3.png"));
       ++n)
    stem = base + "-" + std::to_string(n);
  return folder / (stem + ".png");
}

void WriteFourThree(const std::filesystem::path& path, const Frame& frame) {
  const int w = Frame::kWidth * kAcross, h = Frame::kHeight * kDown;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w * h * 3));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Integer division repeats each source pixel over its block: output (7, 13) reads frame
      // pixel (1, 2).
      const Rgb6 c = frame.palette[frame.At(x / kAcross, y / kDown)];
      std::uint8_t* px = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
      px[0] = Expand6To8(c.r);
      px[1] = Expand6To8(c.g);
      px[2] = Expand6To8(c.b);
    }
  WriteRgbPng(path, w, h, rgb);
}

}  // namespace

std::vector<std::filesystem::path> SaveScreenshot(const Frame& frame,
                                                  const std::filesystem::path& folder,
                                                  settings::Aspect aspect, std::time_t when) {
  std::vector<std::filesystem::path> written;
  try {
    std::filesystem::create_directories(folder);
    const std::filesystem::path name = FreeName(folder, when);
    std::filesystem::path copy = name;
    // Drops .png so the suffix joins the stem, giving the second name FreeName tested.
    copy.replace_extension();
    copy += "-4x3.png";
    written.push_back(name);
    // Cleared so that the handler cannot report a value left by an earlier call.
    errno = 0;
    WriteFramePng(name, frame);
    if (aspect == settings::Aspect::kFourThree) {
      written.push_back(copy);
      errno = 0;
      WriteFourThree(copy, frame);
    }
    return written;
  } catch (const std::exception& e) {
    // The system's reason: a filesystem error carries it, a failed write
    // leaves it in errno.
    const int err = errno;
    const auto* system = dynamic_cast<const std::system_error*>(&e);
    std::error_code ignored;
    // Both pictures go even if just the copy failed; the error_code overload keeps a failed
    // removal from replacing the first error.
    for (const auto& file : written) std::filesystem::remove(file, ignored);
    throw ScreenshotError(e.what(), system     ? system->code().message()
                                    : err != 0 ? std::generic_category().message(err)
                                               : std::string("the picture could not be written"));
  }
}

}  // namespace zwerk::host
