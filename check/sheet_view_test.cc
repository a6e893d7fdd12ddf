/*
 * Tests ViewSheet on PNG bytes built in memory, with the bytes and read error passed straight in.
 * It covers the title and summary line for a faulty and a clean sheet, the frame and console line
 * of a lone finding, and the reason line for a missing, foreign or cut-short file.
 */
#include "check/sheet_view.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "check/picture.h"
#include "check/test_sheet.h"

namespace check {
namespace {

using check_test::ColourFrom;
using check_test::TestSheet;

CheckRequest TilesRequest(const std::string& sheet) {
  CheckRequest request;
  request.sheet = sheet;
  return request;
}

// A 16 x 16 black sheet whose cell at (8, 0) holds the colours given.
std::string SheetWithCell(int colours) {
  TestSheet sheet(16, 16, ColourFrom(0, 0, 0));
  const common::Colour stripes[] = {
      ColourFrom(0xD7, 0, 0), ColourFrom(0, 0xD7, 0), ColourFrom(0, 0, 0xD7)};
  // Columns 8 to 15 of the top eight rows take stripes[x % colours], so colours 3 puts three
  // stripe colours in the cell and colours 2 only two.
  for (int x = 8; x < 16; ++x) sheet.Fill(x, 0, 1, 8, stripes[x % colours]);
  return sheet.Png();
}

TEST(ViewSheet, TitlesTheSheetByNameWithItsCounts) {
  struct Case {
    int colours;
    const char* title;
  };
  for (const Case& c : {Case{3, "ball.tiles.png: 1 error, 0 warnings"},
                        Case{2, "ball.tiles.png: 0 errors, 0 warnings"}}) {
    SCOPED_TRACE(c.title);
    SheetView view;
    std::string reason;
    ASSERT_TRUE(ViewSheet(TilesRequest("art/ball.tiles.png"), 0,
                          SheetWithCell(c.colours), &view, &reason));
    EXPECT_EQ(view.title, c.title);
    // The title drops the folder the request gave, while the report's last line keeps "art/",
    // which the rfind checks.
    EXPECT_EQ(view.report.substr(view.report.rfind("art/")),
              std::string("art/") + c.title + "\n");
  }
}

TEST(ViewSheet, FramesEachFindingWithItsConsoleLine) {
  SheetView view;
  std::string reason;
  ASSERT_TRUE(ViewSheet(TilesRequest("ball.tiles.png"), 0, SheetWithCell(3),
                        &view, &reason));
  ASSERT_EQ(view.frames.size(), 1u);
  // The expected frame is the cell's sheet rectangle (x 8, y 0, 8 by 8), mapped through the same
  // layout ViewSheet uses.
  const Rect cell = MapToPicture(LayoutFor(16, 16), 8, 0, 8, 8);
  EXPECT_EQ(view.frames[0].x, cell.x);
  EXPECT_EQ(view.frames[0].y, cell.y);
  EXPECT_EQ(view.frames[0].width, cell.width);
  EXPECT_EQ(view.frames[0].height, cell.height);
  // With one error and no warnings, the finding's line must be the very first line of the full
  // report.
  EXPECT_EQ(view.report.find(view.lines[0] + "\n"), 0u);
  EXPECT_EQ(view.lines[0].rfind("error: cell row 0, column 1", 0), 0u)
      << view.lines[0];
}

TEST(ViewSheet, SaysWhyASheetIsNotWhole) {
  const std::string png = SheetWithCell(2);
  struct Case {
    int error;
    std::string bytes;
    const char* reason;
  };
  // ENOENT with no bytes is a failed read, so the reason is a load failure naming that error
  // rather than a damaged-data line.
  for (const Case& c :
       {Case{ENOENT, "", "Image could not be loaded: s.png (no such file)"},
        Case{0, "not a sheet",
             "Image could not be loaded: s.png (not a PNG file)"},
        Case{0, png.substr(0, png.size() - 20),
             "Image data is damaged, pixels after the damage read black: "
             "s.png"}}) {
    SCOPED_TRACE(c.reason);
    SheetView view;
    std::string reason;
    EXPECT_FALSE(
        ViewSheet(TilesRequest("s.png"), c.error, c.bytes, &view, &reason));
    EXPECT_EQ(reason, c.reason);
  }
}

}  // namespace
}  // namespace check
