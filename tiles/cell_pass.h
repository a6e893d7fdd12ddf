// The cell pass: every whole character cell of a sheet, top cell row first
// and each row from the left, read, analysed and, when it keeps to two
// colours, encoded. The tile converter and the sheet checker both walk a
// sheet with it and differ only in what they do with each cell.
#ifndef TILES_CELL_PASS_H_
#define TILES_CELL_PASS_H_

#include "common/image.h"
#include "tiles/cell_analysis.h"
#include "tiles/cell_encoder.h"
#include "tiles/colour_tally.h"

namespace tiles {

// One cell as the pass hands it on; valid during the call only.
struct CellVisit {
  int cx;
  int cy;
  const CellPixels& pixels;
  const ColourTally& colours;  // every colour of the cell, first met first
  bool fits;                   // one or two colours: pair holds them
  const ColourPair& pair;
};

// Calls visit(cell) for every cell of the image (open for pixel reading) in
// pass order. A cell that fits is encoded into *tables (sized by the image's
// cell grid) before its visit, when tables is not null. Stops after the
// first visit that returns false, and returns false then; true when every
// cell was visited.
template <typename Visit>
bool RunCellPass(const common::Image& image, CellTables* tables,
                 Visit&& visit) {
  const CellGrid grid = CellGridOf(image);
  CellPixels pixels;
  ColourTally colours;
  ColourPair pair;
  for (int cy = 0; cy < grid.cellsDown; ++cy) {
    for (int cx = 0; cx < grid.cellsAcross; ++cx) {
      ReadCellPixels(image, cx, cy, &pixels);
      const bool fits = AnalyseCell(pixels, &colours, &pair);
      if (fits && tables != nullptr) EncodeCell(cx, cy, pixels, pair, tables);
      const CellVisit cell{cx, cy, pixels, colours, fits, pair};
      if (!visit(cell)) return false;
    }
  }
  return true;
}

}  // namespace tiles

#endif  // TILES_CELL_PASS_H_
