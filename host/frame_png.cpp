/*
 * Hands the first kVisibleBytes pixel indices of a frame and its palette to the indexed PNG
 * writer.
 */
#include "host/frame_png.h"

#include "host/png_writer.h"

namespace zwerk {

void WriteFramePng(const std::filesystem::path& path, const Frame& frame) {
  WriteIndexedPng(path, Frame::kWidth, Frame::kHeight,
                  std::span<const std::uint8_t>(frame.bytes.data(), Frame::kVisibleBytes),
                  frame.palette);
}

}  // namespace zwerk
