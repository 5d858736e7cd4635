#pragma once
// Writes indexed frames and plain RGB images as PNG files (libpng).
#include <cstdint>
#include <filesystem>
#include <span>

#include "device/palette.h"

namespace zwerk {

// rgb holds width*height*3 bytes, row by row. Throws std::runtime_error on failure.
void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 std::span<const std::uint8_t> rgb);

// pixels holds width*height palette indexes; colours go through the 6-bit rule.
void WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> pixels, const Palette& palette);

}  // namespace zwerk
