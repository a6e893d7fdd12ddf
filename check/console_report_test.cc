// The console lines of a check: exact texts for every kind of finding, the
// grouping of transparent cells and of runs past the first hundred, and the
// summary line last.
#include "check/console_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "check/sprite_check.h"
#include "check/test_sheet.h"
#include "check/tile_check.h"
#include "sprites/test_sheets.h"

namespace check {
namespace {

using check_test::ColourFrom;
using check_test::TestSheet;

// Runs the check into a fresh image and report, then writes the console report under the fixed
// path "art/sheet.png" with no repaired image, so each test can compare the whole text exactly.
std::string Console(const TestSheet& sheet, SheetKind kind,
                    const common::RunOptions& options = {}) {
  common::Image image;
  Report report;
  check_test::CheckSheet(sheet, kind, options, &image, &report);
  std::ostringstream out;
  WriteConsoleReport(report, image, "art/sheet.png", out);
  return out.str();
}

// The low byte of a colour is red: 0x0000FF prints as "#FF0000". ColourFrom takes red, green and
// blue in that order, so 0x12, 0xAB, 0x0F prints in that order too.
TEST(ConsoleReport, RgbTextPutsRedFirst) {
  EXPECT_EQ(RgbText(0x0000FF), "#FF0000");
  EXPECT_EQ(RgbText(0xFF0000), "#0000FF");
  EXPECT_EQ(RgbText(ColourFrom(0x12, 0xAB, 0x0F)), "#12AB0F");
  EXPECT_EQ(RgbText(0), "#000000");
}

TEST(ConsoleReport, TileSheet) {
  // 40 x 24; 5 x 3 cells, 2 x 1 tiles. The summary counts each cell of the
  // transparent group.
  TestSheet sheet(40, 24, 0);
  // The white pixel and the two red ones give cell column 1 (x 8-15) three colours over its 64
  // pixels: 61 black, 1 white and 2 red.
  sheet.At(10, 1) = 0xFFFFFF;
  sheet.At(11, 1) = 0x0000FF;  // red
  sheet.At(12, 1) = 0x0000FF;
  // The red fill covers cell column 2 (x 16-23). The dark blue pixel at 17, 2 puts a bright colour
  // and a colour that is not bright into one cell.
  sheet.Fill(16, 0, 8, 8, ColourFrom(255, 0, 0));
  sheet.At(17, 2) = ColourFrom(0, 0, 170);
  // Alpha 0 along y 9 for x 0-23 touches three cells of row 1. The console shows them as one line,
  // but the summary counts three warnings: 1 brightness + 3 transparent + 1 outside = 5.
  for (int x = 0; x < 24; ++x) sheet.AlphaAt(x, 9) = 0;
  // The 40-pixel width holds two whole 16-pixel tiles (x 0-31). This white pixel gives column x 35
  // a second colour.
  sheet.At(35, 4) = 0xFFFFFF;
  const std::string expected =
      "error: cell row 0, column 1 (x 8-15, y 0-7) has 3 colours: #000000 61 "
      "pixels, #FFFFFF 1 pixel, #FF0000 2 pixels\n"
      "warning: cell row 0, column 2 (x 16-23, y 0-7): #FF0000 is bright and "
      "#0000AA is not, but a cell has one bright bit: both show bright\n"
      "warning: cells row 1, columns 0-2 (x 0-23, y 8-15): 24 transparent "
      "pixels count as the colour stored under them: #000000 24 pixels\n"
      "warning: pixel column x 35 lies outside the whole 16 x 16 tiles and "
      "holds more than one colour: it is not converted\n"
      "art/sheet.png: 1 error, 5 warnings\n";
  EXPECT_EQ(Console(sheet, SheetKind::kTiles), expected);
}

// The summary counts pixels, not lines. The run at x 1-2 gives two errors, and x 10 and x 0, y 4
// give one each, so there are 4 errors.
TEST(ConsoleReport, SpriteSheet) {
  TestSheet sheet(20, 6, 0);
  sheet.colours = sprites_test::SheetPixels({
      "DYYEEEEEEEEEEEEEEEDE",
      "EEEEEEEEEEYEEEEEEEEE",
      "MEEEEEEEEEEEEEEEEEEE",
      "DEEEEEEEEEEEEEEEEEEE",
      "DEEEEEEEEEEEEEEEEEEE",
      "DEEEEEEEEEEEEEEEEEEE",
  });
  // Changes the second pixel of the run at x 1-2, so the run's line lists two colours with one
  // pixel each.
  sheet.At(2, 0) = ColourFrom(255, 128, 0);
  // Blue 70 is not below 63. That makes this pixel both an error of no class and a near-marker
  // warning.
  sheet.At(0, 4) = ColourFrom(0, 200, 70);
  sheet.AlphaAt(0, 5) = 0;
  const std::string expected =
      "error: sprite 0, x 1-2, y 0 (cell row 0, column 0): 2 pixels of no "
      "class: #FFFF00 1 pixel, #FF8000 1 pixel\n"
      "error: sprite 0, x 10, y 1 (cell row 0, column 1): pixel of no class: "
      "#FFFF00\n"
      "error: sprite 1, x 0, y 4 (cell row 0, column 0): pixel of no class: "
      "#00C846\n"
      "warning: sprite 0, rows y 0-1: 1 pixel not empty in columns x 16-19, "
      "which are never encoded (/CUTRIGHT keeps them)\n"
      "warning: sprite 1, x 0, y 4 (cell row 0, column 0): #00C846 in the "
      "marker column looks like a marker but blue 70 is not below 63: the "
      "row is sprite data\n"
      "warning: sprite 1, x 0, y 5 (cell row 0, column 0): 1 transparent "
      "pixel counts as dark by the colour stored under it: #000000 1 pixel\n"
      "art/sheet.png: 4 errors, 3 warnings\n";
  EXPECT_EQ(Console(sheet, SheetKind::kSprites), expected);
}

// A sheet only 6 pixels wide, under one byte column of 8, reports just the narrow-sheet warning,
// with no finding for its red pixels.
TEST(ConsoleReport, NarrowSprites) {
  TestSheet sheet(6, 2, 0x0000FF);
  EXPECT_EQ(Console(sheet, SheetKind::kSprites),
            "warning: the sheet is 6 pixels wide, less than one byte column "
            "of 8: every data line is an empty db (/CUTRIGHT keeps the "
            "pixels)\n"
            "art/sheet.png: 0 errors, 1 warning\n");
}

// The 150 rows make 300 runs of 450 pixels. The first 100 runs, through row 49, are listed. The
// other 200 runs and 300 pixels share one line, which makes 100 + 2 lines with the summary.
TEST(ConsoleReport, RunsPastTheFirstHundredAreCounted) {
  // 150 rows, each with a run of two pixels of no class and one of one.
  TestSheet sheet(8, 150, 0);
  for (int y = 0; y < 150; ++y) {
    // 0x00FFFF has red in its low byte, so it prints as #FFFF00.
    sheet.At(1, y) = sheet.At(2, y) = sheet.At(5, y) = 0x00FFFF;
  }
  const std::string console = Console(sheet, SheetKind::kSprites);
  size_t lines = 0;
  for (char c : console) lines += c == '\n';
  EXPECT_EQ(lines, 100u + 2);
  // Row 49 falls in cell row 6 because 49 / 8 = 6.
  EXPECT_NE(console.find("error: sprite 0, x 5, y 49 (cell row 6, column "
                         "0): pixel of no class: #FFFF00\n"
                         "error: 300 more pixels of no class in 200 more "
                         "runs; --json lists every one\n"
                         "art/sheet.png: 450 errors, 0 warnings\n"),
            std::string::npos)
      << console;
}

}  // namespace
}  // namespace check
