// The check of a tile sheet, made with the tile converter's own cell pass:
// every cell of more than two colours, in pass order, and what the
// conversion would lose or alter without stopping.
#ifndef CHECK_TILE_CHECK_H_
#define CHECK_TILE_CHECK_H_

#include "check/report.h"
#include "common/image.h"
#include "tiles/cell_encoder.h"

namespace check {

// Visits every cell of the image (open for pixel reading) as the converter
// does and adds its findings to *report:
//   kColours     a cell of more than two colours, its colours in order of
//                first appearance with their pixel counts;
//   kBrightness  a cell of two colours of which one is bright (a component
//                above 191) and the other shows a colour (not black) but is
//                not bright: the shared bright bit brightens both;
//   kTransparent a cell holding fully transparent pixels, which count as
//                the colour stored under them: their colours and counts;
//   kColumnsOutsideTiles, kRowsOutsideTiles
//                adjacent pixel columns (rows) right of (below) the last
//                whole 16 x 16 tile that each hold more than one colour:
//                they are never written.
// When tables is not null, every cell that passes is also encoded into it
// (sized by the image's cell grid), as the converter would store it.
void CheckTiles(const common::Image& image, Report* report,
                tiles::CellTables* tables);

// One colour bright, the other neither bright nor black on the screen.
bool BrightnessDisagrees(common::Colour a, common::Colour b);

}  // namespace check

#endif  // CHECK_TILE_CHECK_H_
