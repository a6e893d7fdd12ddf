/*
 * Renders three test tile sheets from code alone. Each public function describes a scene as a
 * function from a continuous point (x, y), in pixel units, to a colour in doubles. Draw samples
 * that scene on a 4 x 4 grid inside every pixel and averages the samples into one clamped 8-bit
 * colour. SphereSheet shades a disc with a diffuse term and a sharp highlight, SkySheet lays faces
 * and clouds over a vertical gradient, and TextSheet stamps discs from a dot-matrix font. No state
 * is shared between sheets, so each call builds the same pixels from its constants.
 */
#include "testing/drawn_sheets.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace testing_util {

namespace {

using common::Colour;

// Channels are doubles on the 0 to 255 scale and stay unclamped until Draw rounds them, so sums of
// 16 samples and mixes keep their fractions.
struct Rgb {
  double r;
  double g;
  double b;
};

// Linear interpolation: t = 0 gives a and t = 1 gives b. For example, t = 0.25 from red 220 to 255
// gives 228.75. The callers here keep t within 0 to 1.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Each pixel the average of the scene at 4 x 4 points inside it, as a paint
// program smooths what it draws.
DrawnSheet Draw(std::string name, int width, int height,
                const std::function<Rgb(double, double)>& scene) {
  // The per-pixel sampling grid, 4 x 4 points.
  constexpr int kPoints = 4;
  DrawnSheet sheet{std::move(name), width, height, {}};
  sheet.pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgb sum = {0, 0, 0};
      for (int j = 0; j < kPoints; ++j) {
        for (int i = 0; i < kPoints; ++i) {
          // Samples sit at the centres of a 4 x 4 subgrid and never on a pixel's edge: for pixel x
          // = 3 the x values are 3.125, 3.375, 3.625 and 3.875.
          const Rgb c = scene(x + (i + 0.5) / kPoints, y + (j + 0.5) / kPoints);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      }
      // Averages the 16 samples and rounds to nearest by adding 0.5 before truncation: a red sum
      // of 2040 gives 127.5 + 0.5, stored as 128. The clamp bounds any scene value outside 0 to
      // 255.
      auto level = [](double v) {
        return std::clamp(static_cast<int>(v / (kPoints * kPoints) + 0.5), 0,
                          255);
      };
      sheet.pixels.push_back(
          common::ColourFrom(level(sum.r), level(sum.g), level(sum.b)));
    }
  }
  return sheet;
}

// Closed-disc test on squared distances, with no square root; a point exactly on the rim counts as
// inside.
bool InCircle(double x, double y, double cx, double cy, double radius) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

}  // namespace

DrawnSheet SphereSheet() {
  constexpr double kCentreX = 31.3, kCentreY = 32.6, kRadius = 27.8;
  const Rgb background = {10, 12, 60};
  const Rgb base = {220, 40, 30};
  // Light from the upper left and in front; the highlight's half-way vector.
  const double lx = -0.5, ly = -0.6, lz = 0.62;
  // Half-way vector between the light and a viewer looking along +z, (0, 0, 1); it is normalised
  // through h where it is used.
  const double hx = lx, hy = ly, hz = lz + 1;
  const double h = std::sqrt(hx * hx + hy * hy + hz * hz);
  return Draw("sphere", 64, 64, [&](double x, double y) {
    // A normal on the unit sphere: offsets are scaled by the radius, and nz follows from nx² + ny²
    // + nz² = 1, so any sample farther than the radius from the centre is background.
    const double nx = (x - kCentreX) / kRadius;
    const double ny = (y - kCentreY) / kRadius;
    const double squared = nx * nx + ny * ny;
    if (squared > 1) return background;
    const double nz = std::sqrt(1 - squared);
    // Diffuse term is the cosine between the normal and the light, clamped at 0 where the surface
    // faces away; the 0.12 floor below keeps that side from going fully black.
    const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
    // Specular term is the cosine to the half-way vector raised to the power 40, so it falls off
    // quickly and only a small spot turns towards white.
    const double shine =
        std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / h), 40);
    const Rgb lit = {base.r * (0.12 + 0.88 * diffuse),
                     base.g * (0.12 + 0.88 * diffuse),
                     base.b * (0.12 + 0.88 * diffuse)};
    return Mix(lit, Rgb{255, 255, 255}, std::min(1.0, shine));
  });
}

DrawnSheet SkySheet() {
  const Rgb top = {12, 24, 110};
  const Rgb horizon = {250, 190, 120};
  const Rgb face = {240, 222, 190};
  const Rgb feature = {127, 100, 117};  // eyes and mouths
  const Rgb cloud = {246, 246, 250};
  struct Face {
    double x;
    double y;
  };
  const Face faces[] = {{21.4, 18.7}, {66.2, 41.3}, {105.7, 22.1}};
  return Draw("sky", 128, 64, [&](double x, double y) {
    // Faces are tested first, and the first face whose disc holds the point decides its colour;
    // inside a face, the eyes and the mouth win over the plain face colour.
    for (const Face& f : faces) {
      if (!InCircle(x, y, f.x, f.y, 9.6)) continue;
      if (InCircle(x, y, f.x - 3.4, f.y - 2.3, 1.6) ||
          InCircle(x, y, f.x + 3.4, f.y - 2.3, 1.6)) {
        return feature;
      }
      // The mouth is a bar with open bounds, 1.8 pixels tall below the centre and 7.8 wide, with
      // square ends, unlike the round eyes.
      if (y > f.y + 2.6 && y < f.y + 4.4 && std::fabs(x - f.x) < 3.9) {
        return feature;
      }
      return face;
    }
    // Clouds are unions of overlapping discs, in two groups of three and two.
    if (InCircle(x, y, 44.5, 12.2, 6.3) || InCircle(x, y, 51.8, 9.4, 7.7) ||
        InCircle(x, y, 59.3, 12.9, 5.6) || InCircle(x, y, 88.3, 52.6, 5.1) ||
        InCircle(x, y, 95.1, 50.2, 6.4)) {
      return cloud;
    }
    // Gradient by y alone: t = y / 64 runs from just above 0 in the top row to just under 1 in the
    // bottom row.
    return Mix(top, horizon, y / 64);
  });
}

DrawnSheet TextSheet() {
  // 5 x 7 letters, a row of each as five characters.
  static const char* const kLetters[][7] = {
      {"XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."},
      {".XXX.", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."},
      {"X...X", "X...X", ".X.X.", "..X..", ".X.X.", "X...X", "X...X"},
      {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"},
      {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"},
      {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."},
  };
  // Dots lie kDot pixels apart, with the grid's corner at (kLeft, kTop).
  constexpr double kDot = 2.7, kLeft = 6.3, kTop = 6.6;
  const Rgb ground = {20, 30, 90};
  const Rgb ink = {250, 236, 190};
  return Draw("text", 112, 32, [&](double x, double y) {
    // Each dot of a letter a disc a little larger than the dot, so that
    // neighbours join into strokes with rounded ends.
    const int column = static_cast<int>(std::floor((x - kLeft) / kDot));
    const int row = static_cast<int>(std::floor((y - kTop) / kDot));
    // Checks the point's own grid cell and its eight neighbours, because a dot's disc of radius
    // 0.75 kDot reaches past its cell, whose half-width is 0.5 kDot, into the cells beside it.
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        const int r = row + dr;
        const int c = column + dc;
        // Negative columns are skipped here because c / 6 truncates towards zero and would map
        // column -1 into letter 0.
        if (r < 0 || r >= 7 || c < 0) continue;
        // Grid columns run six to a letter, five dot columns and one blank spacer. Column 13, for
        // example, is letter 2, column 1 of that letter.
        const int letter = c / 6;
        const int in_letter = c % 6;
        if (letter >= 6 || in_letter == 5) continue;
        if (kLetters[letter][r][in_letter] != 'X') continue;
        // The disc is centred on the middle of the dot's grid cell.
        if (InCircle(x, y, kLeft + (c + 0.5) * kDot, kTop + (r + 0.5) * kDot,
                     kDot * 0.75)) {
          return ink;
        }
      }
    }
    return ground;
  });
}

// Builds each sheet afresh on every call.
std::vector<DrawnSheet> DrawnSheets() {
  return {SphereSheet(), SkySheet(), TextSheet()};
}

}  // namespace testing_util
