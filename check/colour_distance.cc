#include "check/colour_distance.h"

#include <array>
#include <cmath>

namespace check {

namespace {

// sRGB's components made linear, 0 to 1, one entry for each 8-bit value.
const std::array<double, 256>& LinearComponents() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> linear{};
    for (int v = 0; v < 256; ++v) {
      const double s = v / 255.0;
      linear[v] = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    }
    return linear;
  }();
  return table;
}

// The rows of the matrix from linear sRGB to CIE XYZ (D65). Each row is
// divided by its own sum, the white's X, Y or Z, so that white is exactly
// (1, 1, 1) and the greys lie on the L* axis.
constexpr double kToXyz[3][3] = {{0.4124564, 0.3575761, 0.1804375},
                                 {0.2126729, 0.7151522, 0.0721750},
                                 {0.0193339, 0.1191920, 0.9503041}};

double RelativeToWhite(int row, double r, double g, double b) {
  const double* m = kToXyz[row];
  return (m[0] * r + m[1] * g + m[2] * b) / (m[0] + m[1] + m[2]);
}

// CIE's f: a cube root, straightened near black.
double F(double t) {
  constexpr double kDelta = 6.0 / 29.0;
  return t > kDelta * kDelta * kDelta ? std::cbrt(t)
                                      : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

}  // namespace

Lab LabOf(Colour colour) {
  const std::array<double, 256>& linear = LinearComponents();
  const double r = linear[common::RedOf(colour)];
  const double g = linear[common::GreenOf(colour)];
  const double b = linear[common::BlueOf(colour)];
  const double fx = F(RelativeToWhite(0, r, g, b));
  const double fy = F(RelativeToWhite(1, r, g, b));
  const double fz = F(RelativeToWhite(2, r, g, b));
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

LabCache::LabCache() : entries_(size_t{1} << kSlotBits, {kNoColour, {}}) {}

}  // namespace check
