/*
 * Writes 8-bit RGB pixels as a PNG through libpng, with a C++ file stream taking the bytes.
 * WriteIndexedPng looks its pixels up in the palette and passes the result to WriteRgbPng, which
 * does the writing. Failures reach the caller as exceptions; an error inside libpng first jumps
 * back to the setjmp in WriteRgbPng and is thrown from there.
 */
#include "host/png_writer.h"

#include <png.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace zwerk {

namespace {

// Through a C++ stream, which opens any path the platform can name.
void WriteToStream(png_structp png, png_bytep bytes, png_size_t length) {
  // The pointer is the one given to png_set_write_fn, so the two types must agree.
  auto* out = static_cast<std::ofstream*>(png_get_io_ptr(png));
  // png_error does not return: it jumps to the setjmp point, which frees the structs.
  if (!out->write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(length)))
    png_error(png, "write failed");
}

void FlushStream(png_structp png) { static_cast<std::ofstream*>(png_get_io_ptr(png))->flush(); }

}  // namespace

void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 std::span<const std::uint8_t> rgb) {
  // The row pointers below rely on this check. The cast makes the product a std::size_t rather
  // than an int; 320 by 200 needs 192000 bytes.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
    throw std::invalid_argument("PNG: image size does not match its pixels");
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot write " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    // Copes with either pointer still null, so one call serves both failures.
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG: out of memory");
  }
  // Has to come before the libpng calls below, as their errors land here with a nonzero result.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG: write failed for " + path.string());
  }
  png_set_write_fn(png, &file, WriteToStream, FlushStream);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgb.data() + static_cast<std::size_t>(y) * width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The last bytes may still sit in the stream's buffer, so a full disk may show only at this
  // flush.
  if (!file.flush()) throw std::runtime_error("PNG: write failed for " + path.string());
}

void WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> pixels, const Palette& palette) {
  std::vector<std::uint8_t> rgb;
  // Each index becomes three bytes; reserving them at once avoids regrowing the vector.
  rgb.reserve(pixels.size() * 3);
  for (std::uint8_t index : pixels) {
    const Rgb6& c = palette[index];
    rgb.push_back(Expand6To8(c.r));
    rgb.push_back(Expand6To8(c.g));
    rgb.push_back(Expand6To8(c.b));
  }
  WriteRgbPng(path, width, height, rgb);
}

}  // namespace zwerk
