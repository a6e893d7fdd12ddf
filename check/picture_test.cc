// The picture of a checked sheet, written as PNG and read back: probed at
// marked and unmarked cells and pixels, and its size kept in bounds.
#include "check/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/sprite_check.h"
#include "check/sprite_repair.h"
#include "check/test_sheet.h"
#include "check/tile_check.h"
#include "check/tile_repair.h"
#include "common/png_decoder.h"
#include "common/png_encoder.h"
#include "sprites/test_sheets.h"
#include "tiles/cell_analysis.h"

namespace check {
namespace {

using check_test::ColourFrom;
using check_test::TestSheet;

// The picture as PNG bytes, decoded again, with its layout.
struct Drawn {
  common::Image picture;
  PictureLayout layout;

  // The picture's colour, as 0xRRGGBB, at the middle of sheet pixel (x, y).
  Rgb AtSheetPixel(int x, int y) const {
    const Rect r = MapToPicture(layout, x, y, 1, 1);
    return At(r.x + r.width / 2, r.y + r.height / 2);
  }
  Rgb At(int px, int py) const {
    const common::Colour c = picture.PixelColour(px, py);
    return static_cast<Rgb>(common::RedOf(c)) << 16 |
           static_cast<Rgb>(common::GreenOf(c)) << 8 | common::BlueOf(c);
  }
};

void DrawAndDecode(const Report& report, const common::Image& image,
                   const tiles::CellTables* tables, Drawn* drawn) {
  const Canvas picture = DrawPicture(report, image, tables);
  std::string png;
  ASSERT_TRUE(common::EncodeRgbPng(picture.Row(0), picture.width(),
                                   picture.height(), &png));
  ASSERT_EQ(common::DecodePng(reinterpret_cast<const uint8_t*>(png.data()),
                              png.size(), &drawn->picture),
            common::Status::kOk);
  drawn->layout = LayoutFor(image.width(), image.height());
}

TEST(Picture, TileSheetAsTheScreenShowsItWithMarkedCells) {
  // 32 x 16: two tiles.
  TestSheet sheet(32, 16, 0);
  sheet.At(1, 1) = ColourFrom(10, 20, 30);  // cell 0, 0: three colours
  sheet.At(2, 1) = 0xFFFFFF;
  sheet.Fill(16, 0, 8, 8, ColourFrom(255, 0, 0));  // bright red alone
  sheet.At(28, 4) = ColourFrom(0, 0, 170);         // plain blue on black
  sheet.Fill(0, 8, 8, 8, ColourFrom(255, 0, 0));   // bright red, plain blue
  sheet.At(3, 12) = ColourFrom(0, 0, 170);
  common::Image image;
  sheet.Decode(&image);
  const tiles::CellGrid grid = tiles::CellGridOf(image);
  tiles::CellTables tables(grid.cellsAcross, grid.cellsDown);
  Report report;
  CheckTiles(image, &report, &tables);
  ASSERT_EQ(report.errors.size(), 1u);
  ASSERT_EQ(report.warnings.size(), 1u);
  Drawn drawn;
  DrawAndDecode(report, image, &tables, &drawn);

  // The cell in error: as the sheet has it, framed on its edge.
  EXPECT_EQ(drawn.AtSheetPixel(1, 1), 0x0A141Eu);
  EXPECT_EQ(drawn.AtSheetPixel(2, 1), 0xFFFFFFu);
  const Rect error_cell = MapToPicture(drawn.layout, 0, 0, 8, 8);
  EXPECT_EQ(drawn.At(error_cell.x, error_cell.y + error_cell.height / 2),
            kErrorMark);
  EXPECT_EQ(drawn.At(error_cell.x + error_cell.width / 2, error_cell.y),
            kErrorMark);
  // Unmarked cells in the screen's colours, bright or not.
  EXPECT_EQ(drawn.AtSheetPixel(20, 3), 0xFF0000u);
  EXPECT_EQ(drawn.AtSheetPixel(28, 4), 0x0000D7u);
  EXPECT_EQ(drawn.AtSheetPixel(27, 4), 0x000000u);
  const Rect plain = MapToPicture(drawn.layout, 24, 0, 8, 8);
  EXPECT_EQ(drawn.At(plain.x, plain.y + plain.height / 2), 0x000000u);
  // The brightness warning: both colours bright, and a frame.
  EXPECT_EQ(drawn.AtSheetPixel(3, 12), 0x0000FFu);
  EXPECT_EQ(drawn.AtSheetPixel(4, 12), 0xFF0000u);
  const Rect bright_cell = MapToPicture(drawn.layout, 0, 8, 8, 8);
  // (Its top edge is the bottom edge of the cell in error, whose frame is
  // drawn over it.)
  EXPECT_EQ(drawn.At(bright_cell.x + bright_cell.width / 2,
                     bright_cell.y + bright_cell.height - 1),
            kBrightnessMark);
}

TEST(Picture, SpriteSheetOverAChequerWithMarkerRowsKept) {
  TestSheet sheet(20, 5, 0);
  sheet.colours = sprites_test::SheetPixels({
      "DLEEEEEEEEEEEEEEEEEE",
      "EEEYEEEEEEEEEEEEEELE",
      "MYYYYYYYYYYYYYYYYYYY",
      "DEEEEEEEEEEEEEEEEEEE",
      "EEEEEEEEEEEEEEEEEEEE",
  });
  common::Image image;
  sheet.Decode(&image);
  Report report;
  CheckSprites(image, {}, &report);
  Drawn drawn;
  DrawAndDecode(report, image, nullptr, &drawn);
  EXPECT_EQ(drawn.AtSheetPixel(0, 0), 0x000000u);
  EXPECT_EQ(drawn.AtSheetPixel(1, 0), 0xFFFFFFu);
  const Rgb empty = drawn.AtSheetPixel(2, 0);
  EXPECT_TRUE(empty == 0x8C8CA0u || empty == 0x6E6E82u) << std::hex << empty;
  EXPECT_NE(drawn.AtSheetPixel(3, 0), empty);      // chequered
  EXPECT_EQ(drawn.AtSheetPixel(0, 2), 0x00FF00u);  // the marker row as drawn
  EXPECT_EQ(drawn.AtSheetPixel(5, 2), 0xFFFF00u);
  // The pixel of no class as the sheet has it, framed around it.
  EXPECT_EQ(drawn.AtSheetPixel(3, 1), 0xFFFF00u);
  const Rect wrong = MapToPicture(drawn.layout, 3, 1, 1, 1);
  EXPECT_EQ(drawn.At(wrong.x - drawn.layout.frame, wrong.y), kErrorMark);
  // Columns 16-19 are never encoded: faded, and hatched where drawn on.
  const Rgb faded = drawn.AtSheetPixel(17, 4);
  EXPECT_NE(faded, 0x0000FFu);
  EXPECT_NE(faded, 0xFF0000u);
  bool hatched = false;
  const Rect lost = MapToPicture(drawn.layout, 16, 0, 4, 2);
  for (int x = lost.x; x < lost.x + lost.width; ++x) {
    hatched |= drawn.At(x, lost.y + 2) == kLostMark;
  }
  EXPECT_TRUE(hatched);
}

TEST(Picture, RepairsFramedInAColourOfTheirOwn) {
  // A cell of three colours and a sprite pixel of no class, repaired, and
  // drawn as the repaired sheet with its own check's report.
  TestSheet sheet(16, 16, 0);
  sheet.At(1, 1) = 0xFFFFFF;
  sheet.At(2, 2) = 0x00FFFF;
  for (SheetKind kind : {SheetKind::kTiles, SheetKind::kSprites}) {
    SCOPED_TRACE(KindName(kind));
    common::Image image;
    sheet.Decode(&image);
    common::Image repaired;
    ASSERT_TRUE(repaired.CopyFrom(image));
    Report report;
    const tiles::CellGrid grid = tiles::CellGridOf(image);
    tiles::CellTables tables(grid.cellsAcross, grid.cellsDown);
    if (kind == SheetKind::kTiles) {
      Report before;
      CheckTiles(image, &before, nullptr);
      RepairTiles(image, before, &repaired, &report.repairs);
      CheckTiles(repaired, &report, &tables);
    } else {
      Report before;
      CheckSprites(image, {}, &before);
      RepairSprites(image, before, &repaired, &report.repairs);
      CheckSprites(repaired, {}, &report);
    }
    ASSERT_TRUE(report.errors.empty());
    ASSERT_FALSE(report.repairs.empty());
    Drawn drawn;
    DrawAndDecode(report, repaired, &tables, &drawn);
    const Repair& first = report.repairs[0];
    const Rect r =
        MapToPicture(drawn.layout, first.x, first.y, first.width, first.height);
    const int outside = kind == SheetKind::kTiles ? 0 : drawn.layout.frame;
    EXPECT_EQ(drawn.At(r.x - outside, r.y + r.height / 2), kRepairMark);
  }
}

TEST(Picture, WarningsOfRepairedCellsShowInsideTheirFrames) {
  // Plain white, bright yellow and black: the repair keeps the white and
  // the yellow, a bright and a plain colour in one cell. Drawn large and at
  // one picture pixel a sheet pixel.
  for (int width : {16, 1024}) {
    SCOPED_TRACE(width);
    TestSheet sheet(width, 16, 0);
    sheet.Fill(0, 0, 8, 5, ColourFrom(180, 180, 180));
    sheet.Fill(0, 5, 8, 3, ColourFrom(255, 255, 0));
    sheet.Fill(0, 7, 4, 1, 0);
    sheet.AlphaAt(1, 1) = 0;
    common::Image image;
    sheet.Decode(&image);
    common::Image repaired;
    ASSERT_TRUE(repaired.CopyFrom(image));
    Report before;
    CheckTiles(image, &before, nullptr);
    Report report;
    RepairTiles(image, before, &repaired, &report.repairs);
    const tiles::CellGrid grid = tiles::CellGridOf(image);
    tiles::CellTables tables(grid.cellsAcross, grid.cellsDown);
    CheckTiles(repaired, &report, &tables);
    ASSERT_EQ(report.warnings.size(), 2u);
    Drawn drawn;
    DrawAndDecode(report, repaired, &tables, &drawn);
    // Along the middle row of the cell, from the margin inwards: the
    // repair's frame and both warnings' marks; where the cell has room, the
    // marks inside the frame.
    const Rect r = MapToPicture(drawn.layout, 0, 0, 8, 8);
    std::vector<Rgb> seen;
    for (int px = 0; px < r.x + r.width / 2; ++px) {
      const Rgb rgb = drawn.At(px, r.y + r.height / 2);
      if (seen.empty() || seen.back() != rgb) seen.push_back(rgb);
    }
    auto at = [&seen](Rgb rgb) {
      return std::find(seen.begin(), seen.end(), rgb) - seen.begin();
    };
    const long none = static_cast<long>(seen.size());
    EXPECT_LT(at(kRepairMark), at(kBrightnessMark));
    EXPECT_LT(at(kBrightnessMark), none);
    EXPECT_LT(at(kTransparentMark), none);
    if (width == 16) {
      EXPECT_LT(at(kBrightnessMark), at(kTransparentMark));
    }
  }
}

TEST(Picture, ScaleKeepsCellsVisibleAndBigSheetsBounded) {
  struct Case {
    int width, height, up, down;
  };
  const Case cases[] = {
      {8, 8, 16, 1},      {64, 32, 16, 1},  {72, 40, 14, 1},
      {256, 192, 4, 1},   {512, 512, 2, 1}, {513, 8, 1, 1},
      {4096, 4096, 1, 1}, {4097, 16, 1, 2}, {32767, 32767, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const PictureLayout layout = LayoutFor(c.width, c.height);
    EXPECT_EQ(layout.up, c.up);
    EXPECT_EQ(layout.down, c.down);
    const Rect sheet = MapToPicture(layout, 0, 0, c.width, c.height);
    EXPECT_LE(sheet.width, 4096);
    EXPECT_LE(sheet.height, 4096);
  }
}

}  // namespace
}  // namespace check
