/*
 * Converts a sheet in one cell pass, which encodes every one- or two-colour cell into the cell
 * tables. The tiles are written only when every cell fitted; the first cell with more colours is
 * reported and ends the pass.
 */
#include "tiles/tile_conversion.h"

#include "common/text_format.h"
#include "tiles/cell_pass.h"
#include "tiles/tile_writer.h"

namespace tiles {

using common::Decimal;
using common::Hexadecimal;
using common::Status;

namespace {

void ReportColourError(const CellVisit& cell, common::Console* console) {
  // The position is printed cell row first, then cell column.
  console->Line("Detected more then 2 colors per char at: " + Decimal(cell.cy) +
                "," + Decimal(cell.cx));
  console->Line("colors " + Decimal(static_cast<int64_t>(cell.colours.size())));
  for (size_t k = 0; k < cell.colours.size(); ++k) {
    console->Line(Decimal(static_cast<int64_t>(k)) + " " +
                  Hexadecimal(cell.colours[k].colour) + " " +
                  Decimal(cell.colours[k].pixels));
  }
  console->WaitForEnter();
}

}  // namespace

Status ConvertTiles(common::RunContext& context) {
  const CellGrid grid = CellGridOf(context.image);
  CellTables tables(grid.cellsAcross, grid.cellsDown);
  const bool every_cell_fits =
      RunCellPass(context.image, &tables, [&context](const CellVisit& cell) {
        // Returning false stops the pass at this cell, so only the first cell with too many
        // colours is reported.
        if (!cell.fits) ReportColourError(cell, context.console);
        return cell.fits;
      });
  if (!every_cell_fits) return Status::kColourError;
  WriteTiles(tables, grid.tilesAcross(), grid.tilesDown(), context.output);
  return Status::kOk;
}

}  // namespace tiles
