// Character cells drawn by a function of their row and column, for the
// tests of the cell analysis and the cell encoder.
#ifndef TILES_TEST_CELLS_H_
#define TILES_TEST_CELLS_H_

#include <functional>

#include "tiles/cell_analysis.h"

namespace tiles_test {

struct Cell {
  tiles::CellPixels pixels;
};

inline Cell MakeCell(
    const std::function<tiles::Colour(int r, int c)>& colour_at) {
  Cell cell;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) cell.pixels[r * 8 + c] = colour_at(r, c);
  }
  return cell;
}

inline Cell Uniform(tiles::Colour colour) {
  return MakeCell([=](int, int) { return colour; });
}

}  // namespace tiles_test

#endif  // TILES_TEST_CELLS_H_
