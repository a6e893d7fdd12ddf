// Tile sheets drawn as an artist draws them, smoothed, for the repair's
// tests and the figures it is judged by: a shaded sphere, a gradient sky
// with light sprites on it, and anti-aliased text. Every pixel follows from
// the code alone.
#ifndef TESTING_DRAWN_SHEETS_H_
#define TESTING_DRAWN_SHEETS_H_

#include <string>
#include <vector>

#include "common/colour.h"

namespace testing_util {

struct DrawnSheet {
  std::string name;  // a file name's stem: "sphere", "sky", "text"
  int width;
  int height;
  std::vector<common::Colour> pixels;  // row by row
};

// 64 x 64: a red sphere lit from the upper left, with a white highlight,
// its edge smoothed into a dark blue background.
DrawnSheet SphereSheet();

// 128 x 64: a sky from deep blue at the top to pale orange at the horizon,
// with light sprites on it (pale faces with dark eyes and mouths, white
// clouds), their edges smoothed into the sky.
DrawnSheet SkySheet();

// 112 x 32: light text on a dark blue ground, each stroke smoothed.
DrawnSheet TextSheet();

// The three, in that order.
std::vector<DrawnSheet> DrawnSheets();

}  // namespace testing_util

#endif  // TESTING_DRAWN_SHEETS_H_
