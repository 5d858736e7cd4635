#pragma once
// The screen read back as text, one line per row of character cells.
#include <string>

#include "device/frame.h"

namespace zwerk::replay {

// 25 lines of 40 characters, each ended by '\n', in UTF-8. A cell that is
// exactly one glyph of the font in one colour over colour 0 shows that
// character, a cell of colour 0 alone a space, any other cell "·".
std::string TextDump(const Frame& frame);

}  // namespace zwerk::replay
