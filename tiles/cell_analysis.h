// Colour analysis of one 8 x 8 character cell: which colours it holds, in
// order of first appearance, and whether it keeps to two.
#ifndef TILES_CELL_ANALYSIS_H_
#define TILES_CELL_ANALYSIS_H_

#include <cstdint>

#include "common/colour.h"
#include "common/image.h"
#include "tiles/colour_tally.h"

namespace tiles {

using common::Colour;

constexpr int kCellSide = 8;
constexpr int kCellPixels = kCellSide * kCellSide;

// A tile is kTileCells x kTileCells cells, kTileSide pixels a side.
constexpr int kTileCells = 2;
constexpr int kTileSide = kTileCells * kCellSide;

// The whole cells of a sheet (the remainder of its width and height is never
// read) and the whole tiles, the only ones written.
struct CellGrid {
  int cellsAcross;
  int cellsDown;
  int tilesAcross() const { return cellsAcross / kTileCells; }
  int tilesDown() const { return cellsDown / kTileCells; }
};

inline CellGrid CellGridOf(const common::Image& image) {
  return {image.width() / kCellSide, image.height() / kCellSide};
}

// The cell's pixels, index r * 8 + c (row r, column c within the cell).
using CellPixels = Colour[kCellPixels];

// Copies the pixels of cell (cx, cy), which must lie inside the image.
void ReadCellPixels(const common::Image& image, int cx, int cy,
                    CellPixels* pixels);

// The cell's alphas, in the order of its pixels.
using CellAlphas = uint8_t[kCellPixels];

// Copies the alphas of cell (cx, cy) of an image with alpha, which the cell
// must lie inside.
void ReadCellAlphas(const common::Image& image, int cx, int cy,
                    CellAlphas* alphas);

struct ColourPair {
  Colour first;
  Colour second;  // 0 for a single-colour cell
  // True only when every pixel is the first colour: the encoder then knows
  // the pixel bytes without comparing pixels. A pair marked false is still
  // encoded right, only without that short cut.
  bool single = false;
};

// Tallies the cell's colours into *colours (emptied first), every colour of
// it however many, and returns true with *pair for a cell of one or two
// colours; false for a cell of more than two.
bool AnalyseCell(const CellPixels& pixels, ColourTally* colours,
                 ColourPair* pair);

}  // namespace tiles

#endif  // TILES_CELL_ANALYSIS_H_
