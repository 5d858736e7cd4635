#pragma once
// Picking colours: nearest entries of a palette, shading ramps and ordered dithering.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "device/palette.h"

namespace zwerk::art {

// The entry of `palette` (0..247; 248..255 repeat black) closest to a 6-bit colour.
std::uint8_t Nearest(const Palette& palette, int r, int g, int b);
// The same in the game's default palette.
std::uint8_t Std(int r, int g, int b);

// Shades of one material from dark to light.
using Ramp = std::vector<std::uint8_t>;

// A ramp of `steps` entries through the default palette from a dark to a light
// colour, via `mid` (neighbours may repeat an entry).
Ramp StdRamp(Rgb6 dark, Rgb6 mid, Rgb6 light, int steps);
// The default palette's entries nearest to a hand-picked list of colours, dark to
// light: smoother than a computed ramp where the palette's rings jump in hue.
Ramp PickedRamp(std::initializer_list<Rgb6> colours);
// The default palette's grey entries g0..g1 (0 = black .. 15 = white).
Ramp GreyRamp(int g0, int g1);

// 4x4 ordered-dither threshold in [0, 1).
double Bayer(int x, int y);
// Picks a ramp entry for a brightness t in [0, 1]; dithered when `dither`.
std::uint8_t Shade(const Ramp& ramp, double t, int x, int y, bool dither = true);
// Like Shade, but flat bands with a checker only where two tones meet, so
// small shapes stay crisp instead of grainy.
std::uint8_t BandShade(const Ramp& ramp, double t, int x, int y);
// For skin: flat bands meeting at a one-pixel checkered seam, so a face's
// broad planes stay smooth where the ramp's steps are far apart.
std::uint8_t SkinShade(const Ramp& ramp, double t, int x, int y);

// Colours with names, in the default palette.
namespace std_colour {
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kText = 2;   // the game's text colour
inline constexpr std::uint8_t kPanel = 9;  // the game's panel blue
inline constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t Grey(int level) { return static_cast<std::uint8_t>(16 + level); }
}  // namespace std_colour

}  // namespace zwerk::art
