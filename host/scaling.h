#pragma once
// Where the 320x200 picture goes in an output of a given size, and how large
// and where the window opens, for every host that shows it. Plain
// arithmetic, so one table test covers all hosts.
#include <compare>
#include <optional>

#include "settings/window_options.h"

namespace zwerk::host {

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

Placement PlacePicture(int outputWidth, int outputHeight, settings::Aspect aspect,
                       settings::Scaling fill = settings::Scaling::kFill);

// What the window manager draws around a window: title bar and edges.
struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const Borders&) const = default;
};

// The smallest window of each shape: 320x240 in 4:3, 320x200 square.
Rect SmallestWindow(settings::Aspect aspect);

// A window `scale` times the frame's width, its height from the shape.
Rect WindowOfScale(int scale, settings::Aspect aspect);

// True when `window` (the client area) with its frame lies inside `area`.
bool FitsWithFrame(const Rect& window, const Borders& borders, const Rect& area);

// The largest window of its shape whose outer frame fits `usable` (the
// display's area outside panels and docks), its picture sharp-scaled where
// whole factors do not make it; with whole factors only, the largest whole
// factor (5x6 pixels in 4:3 where they fit, else whole rows). Never below
// SmallestWindow.
// Centred with its frame in `usable`; x and y are the client area's.
Rect LargestWindow(const Rect& usable, const Borders& borders, settings::Aspect aspect,
                   settings::Scaling fill = settings::Scaling::kFill);

// The window the game opens with, and whether an asked size was cut to fit.
struct WindowPlan {
  Rect window;
  bool cut = false;
  bool operator==(const WindowPlan&) const = default;
};

// The first window on a display: the `saved` one where its frame fits (else
// its size centred, else the largest that fits); `scale` (if not 0) times
// the frame's width, cut to the largest that fits; otherwise the largest.
WindowPlan PlanWindow(const Rect& usable, const Borders& borders, settings::Aspect aspect,
                      int scale, const std::optional<Rect>& saved,
                      settings::Scaling fill = settings::Scaling::kFill);

}  // namespace zwerk::host
