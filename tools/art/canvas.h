#pragma once
// An indexed-colour drawing surface and the primitives the art is built from.
#include <cstdint>
#include <functional>
#include <vector>

namespace zwerk::art {

struct Point {
  double x = 0, y = 0;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, std::uint8_t fill = 0)
      : w_(width), h_(height), px_(static_cast<std::size_t>(width * height), fill) {}

  int Width() const { return w_; }
  int Height() const { return h_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  std::uint8_t At(int x, int y) const { return px_[static_cast<std::size_t>(y * w_ + x)]; }
  void Set(int x, int y, std::uint8_t c) {
    if (Inside(x, y)) px_[static_cast<std::size_t>(y * w_ + x)] = c;
  }
  const std::vector<std::uint8_t>& Pixels() const { return px_; }
  std::vector<std::uint8_t>& Pixels() { return px_; }

  void Fill(std::uint8_t c);
  // Inclusive corners.
  void FillRect(int x1, int y1, int x2, int y2, std::uint8_t c);
  void HLine(int x1, int x2, int y, std::uint8_t c) { FillRect(x1, y, x2, y, c); }
  void VLine(int x, int y1, int y2, std::uint8_t c) { FillRect(x, y1, x, y2, c); }
  void Line(int x1, int y1, int x2, int y2, std::uint8_t c);
  void Frame(int x1, int y1, int x2, int y2, std::uint8_t c);

  // Calls paint(x, y) for every pixel whose centre lies inside the shape.
  void ForDisc(double cx, double cy, double r, const std::function<void(int, int)>& paint) const;
  void ForEllipse(double cx, double cy, double rx, double ry,
                  const std::function<void(int, int)>& paint) const;
  void ForPolygon(const std::vector<Point>& poly, const std::function<void(int, int)>& paint) const;
  // A thick segment with round ends; `t` passed to paint is the signed offset
  // across the segment in units of its radius (-1 left/top side .. +1).
  void ForCapsule(Point a, Point b, double r,
                  const std::function<void(int, int, double)>& paint) const;

  void Disc(double cx, double cy, double r, std::uint8_t c);
  void Polygon(const std::vector<Point>& poly, std::uint8_t c);

  // Copies `src` with its top-left at (x, y); pixels equal to `transparent`
  // (when >= 0) are skipped.
  void Blit(const Canvas& src, int x, int y, int transparent = -1);
  Canvas Crop(int x, int y, int w, int h) const;

  // Every pixel equal to `background` that touches (4-neighbour) a pixel that is
  // not background becomes `outline`.
  void OutlineAround(std::uint8_t background, std::uint8_t outline);

 private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint8_t> px_;
};

}  // namespace zwerk::art
