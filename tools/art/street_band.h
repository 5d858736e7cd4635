#pragma once
// The flat band of the street and shop pictures that every copied skater,
// policeman and obstacle sprite is drawn on, and the rows around it.
#include <cstdint>

#include "tools/art/colours.h"

namespace zwerk::art {

// Smooth sidewalk concrete between the shop fronts and the kerb.
inline constexpr std::uint8_t kBand = std_colour::Grey(10);
inline constexpr int kBandTop = 115;     // the highest a skater's top edge goes
inline constexpr int kBandBottom = 194;  // a skater on the ground has its wheels here
inline constexpr int kKerbTop = 195;     // the kerb and road rows below the sidewalk

// A colour the art never uses, marking "not painted yet" in sprite drafts.
inline constexpr std::uint8_t kUnpainted = 255;

}  // namespace zwerk::art
