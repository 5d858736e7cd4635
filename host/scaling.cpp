#include "host/scaling.h"

#include <algorithm>
#include <tuple>

namespace zwerk::host {
namespace {

constexpr int kWidth = 320, kHeight = 200;
// 4:3 with whole pixels: 5 across and 6 down make 1600x1200.
constexpr int kFourThreeX = 5, kFourThreeY = 6;

// An odd spare pixel goes to the right or bottom. A side larger than the output gives a negative
// offset: 320 across in 300 starts at -10.
Rect Centred(int outputWidth, int outputHeight, int w, int h) {
  return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

// The largest area of shape `across`:`down` in the output, each side
// rounded to the nearest pixel.
std::pair<int, int> LargestOfShape(int outputWidth, int outputHeight, int across, int down) {
  // Full width is tried first, full height only when that is too tall. 1920x1080 at 4:3 would need
  // 1440 rows, so the height becomes 1080 and the width (1080 * 4 + 1) / 3 = 1440.
  int w = outputWidth, h = (outputWidth * down + across / 2) / across;
  if (h > outputHeight) {
    h = outputHeight;
    w = (outputHeight * across + down / 2) / down;
  }
  return {w, h};
}

// Whole factors for as much of the way as they go, sharp scaling the rest.
Placement Sharp(int outputWidth, int outputHeight, int w, int h) {
  // In an output below 320x200 the picture hangs over the edges. 1440x1080 gets factors 4 and 5,
  // which make only 1280x1000, so it is not exact; 1600x1200 gets 5 and 6 and is.
  w = std::max(w, kWidth);
  h = std::max(h, kHeight);
  const int fx = std::max(1, w / kWidth), fy = std::max(1, h / kHeight);
  return {Centred(outputWidth, outputHeight, w, h), fx, fy, w == kWidth * fx && h == kHeight * fy};
}

// The largest whole factor of the square-pixel picture that fits, at least 1.
int SquareFactor(int width, int height) {
  return std::max(1, std::min(width / kWidth, height / kHeight));
}

// How many whole 1600x1200 pictures of 5x6 pixels fit across and down.
int FourThreeMultiple(int width, int height) {
  // Zero when either side is below 1600x1200, which sends both callers to LargestOfShape instead;
  // 3840x2160 gives min(2, 1) = 1.
  return std::min(width / (kWidth * kFourThreeX), height / (kHeight * kFourThreeY));
}

// Where 5x6 pixels do not fit: the most whole rows of the 4:3 picture whose
// width fits too, the width sharp-scaled to the shape (5 rows each on 1080
// lines, 1333 wide). Nothing where even 2 rows each do not fit across.
std::optional<std::pair<int, int>> WholeRowsFourThree(int width, int height) {
  for (int fy = height / kHeight; fy >= 2; --fy) {
    const int h = kHeight * fy, w = (h * 4 + 1) / 3;
    if (w <= width) return std::pair{w, h};
  }
  return std::nullopt;
}

Rect CentredWithFrame(const Rect& usable, const Borders& b, int w, int h) {
  // The outer size is centred, then the left and top borders lead in to the client area.
  const int outerW = w + b.left + b.right, outerH = h + b.top + b.bottom;
  return {usable.x + (usable.w - outerW) / 2 + b.left, usable.y + (usable.h - outerH) / 2 + b.top,
          w, h};
}

}  // namespace

Placement PlacePicture(int outputWidth, int outputHeight, settings::Aspect aspect,
                       settings::Scaling fill) {
  if (aspect == settings::Aspect::kSquare) {
    if (fill == settings::Scaling::kFill) {
      const auto [w, h] = LargestOfShape(outputWidth, outputHeight, 8, 5);
      return Sharp(outputWidth, outputHeight, w, h);
    }
    const int f = SquareFactor(outputWidth, outputHeight);
    return {Centred(outputWidth, outputHeight, kWidth * f, kHeight * f), f, f, true};
  }
  const int k = FourThreeMultiple(outputWidth, outputHeight);
  if (k >= 1 && fill == settings::Scaling::kWholeFactors) {
    const int fx = kFourThreeX * k, fy = kFourThreeY * k;
    return {Centred(outputWidth, outputHeight, kWidth * fx, kHeight * fy), fx, fy, true};
  }
  if (fill == settings::Scaling::kWholeFactors) {
    if (const auto rows = WholeRowsFourThree(outputWidth, outputHeight))
      return Sharp(outputWidth, outputHeight, rows->first, rows->second);
  }
  // The largest 4:3 area that fits; where 5x6 pixels make it exactly, it is exact.
  const auto [w, h] = LargestOfShape(outputWidth, outputHeight, 4, 3);
  return Sharp(outputWidth, outputHeight, w, h);
}

Rect SmallestWindow(settings::Aspect aspect) {
  return {0, 0, kWidth, aspect == settings::Aspect::kSquare ? kHeight : kWidth * 3 / 4};
}

Rect WindowOfScale(int scale, settings::Aspect aspect) {
  const int w = kWidth * scale;
  return {0, 0, w, aspect == settings::Aspect::kSquare ? kHeight * scale : (w * 3 + 2) / 4};
}

bool FitsWithFrame(const Rect& window, const Borders& b, const Rect& area) {
  return window.x - b.left >= area.x && window.y - b.top >= area.y &&
         window.x + window.w + b.right <= area.x + area.w &&
         window.y + window.h + b.bottom <= area.y + area.h;
}

Rect LargestWindow(const Rect& usable, const Borders& b, settings::Aspect aspect,
                   settings::Scaling fill) {
  const int width = usable.w - b.left - b.right, height = usable.h - b.top - b.bottom;
  const Rect smallest = SmallestWindow(aspect);
  int w = smallest.w, h = smallest.h;
  const int k = FourThreeMultiple(width, height);
  if (fill == settings::Scaling::kFill) {
    std::tie(w, h) = aspect == settings::Aspect::kSquare ? LargestOfShape(width, height, 8, 5)
                                                         : LargestOfShape(width, height, 4, 3);
  } else if (aspect == settings::Aspect::kSquare) {
    const int f = SquareFactor(width, height);
    w = kWidth * f;
    h = kHeight * f;
  } else if (k >= 1) {
    w = kWidth * kFourThreeX * k;
    h = kHeight * kFourThreeY * k;
  } else if (const auto rows = WholeRowsFourThree(width, height)) {
    std::tie(w, h) = *rows;
  } else {
    std::tie(w, h) = LargestOfShape(width, height, 4, 3);
  }
  return CentredWithFrame(usable, b, std::max(w, smallest.w), std::max(h, smallest.h));
}

WindowPlan PlanWindow(const Rect& usable, const Borders& b, settings::Aspect aspect, int scale,
                      const std::optional<Rect>& saved, settings::Scaling fill) {
  const Rect largest = LargestWindow(usable, b, aspect, fill);
  const Rect smallest = SmallestWindow(aspect);
  const auto fits = [&](const Rect& r) {
    return r.w + b.left + b.right <= usable.w && r.h + b.top + b.bottom <= usable.h;
  };
  if (scale > 0) {
    const Rect asked = WindowOfScale(scale, aspect);
    if (!fits(asked)) return {largest, true};
    return {CentredWithFrame(usable, b, asked.w, asked.h), false};
  }
  if (saved && saved->w >= smallest.w && saved->h >= smallest.h) {
    if (FitsWithFrame(*saved, b, usable)) return {*saved, false};
    if (fits(*saved)) return {CentredWithFrame(usable, b, saved->w, saved->h), false};
  }
  return {largest, false};
}

}  // namespace zwerk::host
