// Large, valid sheets for the benchmarks. Every pixel follows from a fixed
// seed and the sheet's size, so runs on any machine measure the same pixels.
#ifndef BENCH_SHEETS_H_
#define BENCH_SHEETS_H_

#include <vector>

#include "common/colour.h"
#include "common/image.h"
#include "testing/test_util.h"

namespace bench {

using common::Colour;

struct Sheet {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;  // row by row
};

// The fifteen colours of the machine's screen; a tile sheet uses only these,
// so it can also be saved as a palette PNG.
const std::vector<Colour>& ScreenColours();

// A width x height tile sheet (both multiples of 16): every 8 x 8 cell
// holds one or two screen colours, about half of the cells a single one.
Sheet TileSheet(int width, int height);

// A width x height tile sheet (both multiples of 16) with no cell to spare
// the converter any work: every 8 x 8 cell holds two random screen colours
// in a random pattern.
Sheet RandomTileSheet(int width, int height);

// A width x height tile sheet (both multiples of 8) whose every 8 x 8 cell
// holds an anti-aliased edge: two screen colours on either side of a
// straight line through the cell, the pixels it crosses blended from the
// 16 points of each, so that every cell holds 3 to 12 colours.
Sheet AntiAliasedTileSheet(int width, int height);

// A width x height tile sheet (both multiples of 8) whose every cell holds
// 64 colours: the repair's worst case. Each cell is noise around a colour of
// its own, every pixel of it different.
Sheet NoiseTileSheet(int width, int height);

// The tallest sheet of whole 16-row sprites with a marker row between each
// two (1927 sprites): an image is at most 32767 rows high.
constexpr int kTallestSpriteSheet = (common::kMaxImageSide + 1) / 17 * 17 - 1;

// A sprite sheet 256 pixels wide and height rows high: sprites of 16 rows of
// dark, light and empty pixels, each followed by a marker row; the last
// sprite ends at the bottom, shorter where the height cuts it.
Sheet SpriteSheet(int height);

// The sheet as an 8-bit RGB PNG, interlaced or not.
testing_util::PngLayout RgbLayout(const Sheet& sheet, bool interlaced);

// The sheet as an 8-bit palette PNG of the given colours, which must hold
// every colour of the sheet.
testing_util::PngLayout PaletteLayout(const Sheet& sheet,
                                      const std::vector<Colour>& palette);

// The sprite sheet's colours: dark, light, empty and the marker.
const std::vector<Colour>& SpriteColours();

// The sheet as the loader would hand it over; false if the store cannot be
// allocated.
bool ToImage(const Sheet& sheet, common::Image* image);

}  // namespace bench

#endif  // BENCH_SHEETS_H_
