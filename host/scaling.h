#pragma once
// Where the 320x200 picture goes in an output of a given size, for every
// host that shows it. Plain arithmetic, so one table test covers all hosts.
#include <compare>

namespace zwerk::host {

// The shape of the picture: square pixels, or the old monitor's 4:3, where
// each pixel was 1.2 times as tall as wide.
enum class Aspect { kSquare, kFourThree };

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct Placement {
  Rect dest;  // centred in the output, black around it
  // The whole factors of the sharp nearest-neighbour step on each axis.
  int wholeX = 1, wholeY = 1;
  // True when the whole factors alone make `dest`; otherwise the rest of the
  // way is smoothed (sharp scaling), keeping the shape within one pixel.
  bool exact = true;
  bool operator==(const Placement&) const = default;
};

Placement PlacePicture(int outputWidth, int outputHeight, Aspect aspect);

// The largest output of the chosen shape that fits an area, for the window's
// first size: whole factors where they fit (never below `minWhole` across).
Rect LargestWindow(int areaWidth, int areaHeight, Aspect aspect, int minWhole);

// A window `scale` times the frame's width, its height from the shape.
Rect WindowOfScale(int scale, Aspect aspect);

}  // namespace zwerk::host
