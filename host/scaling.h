#pragma once
// Where the 320x200 picture goes in an output of a given size, and how large
// and where the window opens, for every host that shows it. Plain
// arithmetic, so one table test covers all hosts.
#include <compare>
#include <optional>

namespace zwerk::host {

// The shape of the picture: square pixels, or the old monitor's 4:3, where
// each pixel was 1.2 times as tall as wide.
enum class Aspect { kSquare, kFourThree };

// How an output larger than the whole factors is used: the largest
// rectangle of the shape (whole factors, then sharp scaling the rest of the
// way), or whole factors only, black around, for pixel-exact blocks. In 4:3
// where whole 5x6 pixels do not fit, whole factors keep every row the same
// height and sharp-scale only the width to the shape.
enum class Fill { kLargest, kWholeFactors };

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

Placement PlacePicture(int outputWidth, int outputHeight, Aspect aspect,
                       Fill fill = Fill::kLargest);

// What the window manager draws around a window: title bar and edges.
struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const Borders&) const = default;
};

// The smallest window of each shape: 320x240 in 4:3, 320x200 square.
Rect SmallestWindow(Aspect aspect);

// A window `scale` times the frame's width, its height from the shape.
Rect WindowOfScale(int scale, Aspect aspect);

// True when `window` (the client area) with its frame lies inside `area`.
bool FitsWithFrame(const Rect& window, const Borders& borders, const Rect& area);

// The largest window of its shape whose outer frame fits `usable` (the
// display's area outside panels and docks), its picture sharp-scaled where
// whole factors do not make it; with whole factors only, the largest whole
// factor (5x6 pixels in 4:3 where they fit, else whole rows). Never below
// SmallestWindow.
// Centred with its frame in `usable`; x and y are the client area's.
Rect LargestWindow(const Rect& usable, const Borders& borders, Aspect aspect,
                   Fill fill = Fill::kLargest);

// The window the game opens with, and whether an asked size was cut to fit.
struct WindowPlan {
  Rect window;
  bool cut = false;
  bool operator==(const WindowPlan&) const = default;
};

// The first window on a display: the `saved` one where its frame fits (else
// its size centred, else the largest that fits); `scale` (if not 0) times
// the frame's width, cut to the largest that fits; otherwise the largest.
WindowPlan PlanWindow(const Rect& usable, const Borders& borders, Aspect aspect, int scale,
                      const std::optional<Rect>& saved, Fill fill = Fill::kLargest);

}  // namespace zwerk::host
