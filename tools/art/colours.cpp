/*
 * Turns RGB colours into palette indexes and picks shades from ramps of them. Single colours and
 * ramps built from RGB go through Std to Nearest, which searches the default palette. The shading
 * functions take t from 0 to 1 along a ramp, scale it to the last index and differ only in how
 * they settle a value between two entries. They need a ramp with at least one entry.
 */
#include "tools/art/colours.h"

#include <algorithm>
#include <cmath>

namespace zwerk::art {

std::uint8_t Nearest(const Palette& palette, int r, int g, int b) {
  int best = 0;
  long best_d = -1;
  // The last eight palette entries are left out of the search, so they are never returned.
  for (int i = 0; i < 248; ++i) {
    const long dr = palette[i].r - r, dg = palette[i].g - g, db = palette[i].b - b;
    // Weighted so that greens and reds count as the eye counts them.
    const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    // The strict comparison keeps the lowest index when two entries are equally near.
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

std::uint8_t Std(int r, int g, int b) { return Nearest(DefaultPalette(), r, g, b); }

Ramp StdRamp(Rgb6 dark, Rgb6 mid, Rgb6 light, int steps) {
  Ramp ramp;
  for (int i = 0; i < steps; ++i) {
    // A single step would divide by zero; 0.5 gives it the middle colour.
    const double t = steps == 1 ? 0.5 : static_cast<double>(i) / (steps - 1);
    // Two straight blends meet at mid: five steps give dark, halfway, mid, halfway, light.
    const Rgb6& a = t < 0.5 ? dark : mid;
    const Rgb6& b = t < 0.5 ? mid : light;
    const double u = t < 0.5 ? t * 2 : (t - 0.5) * 2;
    const std::uint8_t c = Std(static_cast<int>(std::lround(a.r + (b.r - a.r) * u)),
                               static_cast<int>(std::lround(a.g + (b.g - a.g) * u)),
                               static_cast<int>(std::lround(a.b + (b.b - a.b) * u)));
    ramp.push_back(c);  // always `steps` entries, so callers may index them
  }
  return ramp;
}

Ramp PickedRamp(std::initializer_list<Rgb6> colours) {
  Ramp ramp;
  for (const Rgb6& c : colours) ramp.push_back(Std(c.r, c.g, c.b));
  return ramp;
}

Ramp GreyRamp(int g0, int g1) {
  Ramp ramp;
  for (int g = g0; g <= g1; ++g) ramp.push_back(std_colour::Grey(g));
  return ramp;
}

double Bayer(int x, int y) {
  static constexpr int kMatrix[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The half keeps thresholds between 1/32 and 31/32, so a value exactly on a ramp entry is never
  // dithered.
  return (kMatrix[y & 3][x & 3] + 0.5) / 16.0;
}

std::uint8_t Shade(const Ramp& ramp, double t, int x, int y, bool dither) {
  const int n = static_cast<int>(ramp.size());
  const double f = std::clamp(t, 0.0, 1.0) * (n - 1);
  int i = static_cast<int>(std::floor(f));
  const double frac = f - i;
  if (dither) {
    // With five entries and t = 0.4, f is 1.6: ten of every sixteen pixels take entry 2, the
    // others entry 1.
    if (frac > Bayer(x, y)) ++i;
  } else if (frac >= 0.5) {
    ++i;
  }
  return ramp[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
}

std::uint8_t BandShade(const Ramp& ramp, double t, int x, int y) {
  const int n = static_cast<int>(ramp.size());
  const double f = std::clamp(t, 0.0, 1.0) * (n - 1);
  int i = static_cast<int>(std::floor(f));
  const double frac = f - i;
  // Flat bands with a checkerboard between them, where the fraction is above 0.4 and up to 0.7.
  if (frac > 0.7 || (frac > 0.4 && ((x + y) & 1))) ++i;
  return ramp[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
}

std::uint8_t SkinShade(const Ramp& ramp, double t, int x, int y) {
  const int n = static_cast<int>(ramp.size());
  const double f = std::clamp(t, 0.0, 1.0) * (n - 1);
  int i = static_cast<int>(std::floor(f));
  const double frac = f - i;
  // The checkerboard shrinks to fractions between 0.5 and 0.53, so bands meet at an almost hard
  // edge.
  if (frac > 0.53 || (frac > 0.5 && ((x + y) & 1))) ++i;
  return ramp[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
}

}  // namespace zwerk::art
