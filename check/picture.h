// The picture of a checked sheet: what the machine would show of the
// converted data, scaled up, with every finding marked and a legend below.
#ifndef CHECK_PICTURE_H_
#define CHECK_PICTURE_H_

#include "check/checked_sheet.h"
#include "check/picture_canvas.h"
#include "check/report.h"
#include "common/image.h"
#include "tiles/cell_encoder.h"

namespace check {

// Marks, in the picture and its legend.
constexpr Rgb kErrorMark = 0xFF3030;        // frame: colours, colour
constexpr Rgb kBrightnessMark = 0xFFE000;   // frame
constexpr Rgb kTransparentMark = 0x00E5FF;  // frame
constexpr Rgb kNearMarkerMark = 0xFF40FF;   // frame
constexpr Rgb kLostMark = 0xFF8C00;         // hatching: never converted
constexpr Rgb kRepairMark = 0x3CE03C;       // frame: repaired by --fix
constexpr Rgb kPictureBackground = 0x303030;
constexpr Rgb kLegendText = 0xFFFFFF;

// Where the sheet lies in the picture: sheet pixel (x, y) covers the
// picture pixels from (left + x * up / down, top + y * up / down). up is 1
// to 16 (a sheet of up to 64 pixels a side is drawn 16 times over, the
// longer side of a larger one made at most 1024 pixels, and a sheet of more
// than 512 pixels a side is drawn at one picture pixel a sheet pixel, its
// cells 8 pixels wide); down is 1 except for sheets wider
// or taller than 4096 pixels, which are drawn at one picture pixel for
// every down sheet pixels, so that no picture passes 4096 pixels a side
// plus its margins and legend.
struct PictureLayout {
  int up;
  int down;
  int left;
  int top;
  int frame;  // thickness of a mark's coloured band
};
PictureLayout LayoutFor(int width, int height);

// The picture pixels that sheet pixels x .. x + width - 1 and y .. y +
// height - 1 cover.
Rect MapToPicture(const PictureLayout& layout, int x, int y, int width,
                  int height);

// Tile sheets: each cell drawn from its pixel bytes and attribute byte in
// the screen's colours (tiles::ScreenColour); a cell
// of more than two colours as the sheet has it; pixels outside whole tiles
// as the sheet has them, faded. tables holds the cells as CheckTiles
// encoded them.
// Sprite sheets: dark pixels black, light ones white, empty ones over a
// chequered background, pixels of no class as the sheet has them; marker
// rows as the sheet has them; pixels never encoded faded.
// The repairs of the report, if any, are marked too: draw the repaired
// image with the report of its own check, the repairs added.
Canvas DrawPicture(const Report& report, const common::Image& image,
                   const tiles::CellTables* tables);
inline Canvas DrawPicture(const CheckedSheet& sheet) {
  return DrawPicture(sheet.report, sheet.image, sheet.tables.get());
}

}  // namespace check

#endif  // CHECK_PICTURE_H_
