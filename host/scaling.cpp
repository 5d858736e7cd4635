#include "host/scaling.h"

#include <algorithm>

namespace zwerk::host {
namespace {

constexpr int kWidth = 320, kHeight = 200;
// 4:3 with whole pixels: 5 across and 6 down make 1600x1200.
constexpr int kFourThreeX = 5, kFourThreeY = 6;

Rect Centred(int outputWidth, int outputHeight, int w, int h) {
  return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

}  // namespace

Placement PlacePicture(int outputWidth, int outputHeight, Aspect aspect) {
  if (aspect == Aspect::kSquare) {
    const int f = std::max(1, std::min(outputWidth / kWidth, outputHeight / kHeight));
    return {Centred(outputWidth, outputHeight, kWidth * f, kHeight * f), f, f, true};
  }
  const int k =
      std::min(outputWidth / (kWidth * kFourThreeX), outputHeight / (kHeight * kFourThreeY));
  if (k >= 1) {
    const int fx = kFourThreeX * k, fy = kFourThreeY * k;
    return {Centred(outputWidth, outputHeight, kWidth * fx, kHeight * fy), fx, fy, true};
  }
  // The largest 4:3 area that fits, each side rounded to the nearest pixel.
  int w = outputWidth, h = (outputWidth * 3 + 2) / 4;
  if (h > outputHeight) {
    h = outputHeight;
    w = (outputHeight * 4 + 1) / 3;
  }
  w = std::max(w, kWidth);
  h = std::max(h, kHeight);
  const int fx = std::max(1, w / kWidth), fy = std::max(1, h / kHeight);
  return {Centred(outputWidth, outputHeight, w, h), fx, fy, w == kWidth * fx && h == kHeight * fy};
}

Rect LargestWindow(int areaWidth, int areaHeight, Aspect aspect, int minWhole) {
  if (aspect == Aspect::kSquare) {
    const int f = std::max(minWhole, std::min(areaWidth / kWidth, areaHeight / kHeight));
    return {0, 0, kWidth * f, kHeight * f};
  }
  const Placement p =
      PlacePicture(std::max(areaWidth, kWidth * minWhole),
                   std::max(areaHeight, (kWidth * minWhole * 3 + 2) / 4), Aspect::kFourThree);
  return {0, 0, p.dest.w, p.dest.h};
}

Rect WindowOfScale(int scale, Aspect aspect) {
  const int w = kWidth * scale;
  return {0, 0, w, aspect == Aspect::kSquare ? kHeight * scale : (w * 3 + 2) / 4};
}

}  // namespace zwerk::host
