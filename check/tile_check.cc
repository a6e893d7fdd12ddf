#include "check/tile_check.h"

#include "tiles/attribute.h"
#include "tiles/cell_pass.h"

namespace check {

using common::Colour;
using common::Image;
using tiles::kCellPixels;
using tiles::kCellSide;

bool BrightnessDisagrees(Colour a, Colour b) {
  auto plain_colour = [](Colour c) {
    return !tiles::IsBright(c) && tiles::ColourBits(c) != 0;
  };
  return (tiles::IsBright(a) && plain_colour(b)) ||
         (tiles::IsBright(b) && plain_colour(a));
}

namespace {

Finding CellFinding(Problem problem, int cx, int cy) {
  Finding finding{problem};
  finding.x = cx * kCellSide;
  finding.y = cy * kCellSide;
  finding.width = kCellSide;
  finding.height = kCellSide;
  return finding;
}

// The colours stored under the cell's fully transparent pixels; only an
// image with alpha has any.
void CheckTransparency(const Image& image, const tiles::CellVisit& cell,
                       Report* report) {
  if (image.bytesPerPixel() != Image::kRgbAlphaBytes) return;
  tiles::CellAlphas alphas;
  tiles::ReadCellAlphas(image, cell.cx, cell.cy, &alphas);
  tiles::ColourTally stored;
  int pixels = 0;
  for (int q = 0; q < kCellPixels; ++q) {
    if (alphas[q] != 0) continue;
    stored.Add(cell.pixels[q]);
    ++pixels;
  }
  if (pixels == 0) return;
  Finding finding = CellFinding(Problem::kTransparent, cell.cx, cell.cy);
  finding.pixels = pixels;
  report->Add(finding, stored);
}

// Whether the pixels (x, y), (x + dx, y + dy), ... for count steps hold more
// than one colour.
bool ManyColours(const Image& image, int x, int y, int dx, int dy, int count) {
  const Colour first = image.PixelColour(x, y);
  for (int i = 1; i < count; ++i) {
    if (image.PixelColour(x + i * dx, y + i * dy) != first) return true;
  }
  return false;
}

// The pixel columns (or rows) from first to the sheet's edge that hold more
// than one colour, adjacent ones as one finding.
void CheckOutsideTiles(const Image& image, bool columns, int first,
                       Report* report) {
  const int end = columns ? image.width() : image.height();
  const int length = columns ? image.height() : image.width();
  Finding run{columns ? Problem::kColumnsOutsideTiles
                      : Problem::kRowsOutsideTiles};
  int start = -1;
  for (int i = first; i <= end; ++i) {
    const bool drawn = i < end && length > 0 &&
                       (columns ? ManyColours(image, i, 0, 0, 1, length)
                                : ManyColours(image, 0, i, 1, 0, length));
    if (drawn && start < 0) start = i;
    if (drawn || start < 0) continue;
    (columns ? run.x : run.y) = start;
    (columns ? run.width : run.height) = i - start;
    (columns ? run.height : run.width) = length;
    run.pixels = (i - start) * length;
    report->Add(run);
    start = -1;
  }
}

}  // namespace

void CheckTiles(const Image& image, Report* report, tiles::CellTables* tables) {
  report->kind = SheetKind::kTiles;
  report->width = image.width();
  report->height = image.height();
  // Collected apart and added after the cell pass, so that the warnings of
  // neighbouring cells stand together.
  Report transparent;
  tiles::RunCellPass(image, tables, [&](const tiles::CellVisit& cell) {
    if (!cell.fits) {
      Finding finding = CellFinding(Problem::kColours, cell.cx, cell.cy);
      finding.pixels = kCellPixels;
      report->Add(finding, cell.colours);
    } else if (!cell.pair.single &&
               BrightnessDisagrees(cell.pair.first, cell.pair.second)) {
      Finding finding = CellFinding(Problem::kBrightness, cell.cx, cell.cy);
      finding.pixels = kCellPixels;
      report->Add(finding, cell.colours);
    }
    CheckTransparency(image, cell, &transparent);
    return true;
  });
  for (const Finding& finding : transparent.warnings) {
    report->Add(finding, transparent.ColoursOf(finding), finding.colourCount);
  }
  const tiles::CellGrid grid = tiles::CellGridOf(image);
  CheckOutsideTiles(image, true, grid.tilesAcross() * tiles::kTileSide, report);
  CheckOutsideTiles(image, false, grid.tilesDown() * tiles::kTileSide, report);
}

}  // namespace check
