// The tile check: every cell of more than two colours in pass order, and the
// warnings of cells, transparent pixels and pixels outside whole tiles.
#include "check/tile_check.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "check/test_sheet.h"

namespace check {
namespace {

using check_test::ColourFrom;
using check_test::TestSheet;

constexpr common::Colour kBlack = 0x000000;
constexpr common::Colour kWhite = 0xFFFFFF;
constexpr common::Colour kRed = 0x0000FF;

Report Check(const TestSheet& sheet) {
  common::Image image;
  sheet.Decode(&image);
  Report report;
  CheckTiles(image, &report, nullptr);
  return report;
}

// The finding's colours and their pixel counts.
using Listed = std::vector<std::pair<common::Colour, int>>;
Listed ColoursOf(const Report& report, const Finding& f) {
  Listed listed;
  for (size_t k = 0; k < f.colourCount; ++k) {
    listed.emplace_back(report.ColoursOf(f)[k].colour,
                        report.ColoursOf(f)[k].pixels);
  }
  return listed;
}

TEST(TileCheck, EveryCellOfMoreThanTwoColoursInPassOrder) {
  // 40 x 24: 5 x 3 cells, 2 x 1 whole tiles. Bad cells in the last cell
  // column (never written) and the last cell row, and one lower left.
  TestSheet sheet(40, 24, kBlack);
  sheet.Fill(32, 0, 8, 8, kWhite);
  sheet.At(39, 7) = kRed;
  sheet.At(33, 0) = kBlack;
  sheet.At(0, 8) = kRed;
  sheet.At(1, 8) = kWhite;
  sheet.At(2, 9) = ColourFrom(1, 0, 0);  // a third colour, however close
  sheet.At(20, 16) = kWhite;
  sheet.At(23, 23) = kRed;
  const Report report = Check(sheet);
  ASSERT_EQ(report.errors.size(), 3u);
  const Finding& first = report.errors[0];
  EXPECT_EQ(first.problem, Problem::kColours);
  EXPECT_EQ(first.x / 8, 4);
  EXPECT_EQ(first.y / 8, 0);
  EXPECT_EQ(ColoursOf(report, first),
            (Listed{{kWhite, 62}, {kBlack, 1}, {kRed, 1}}));
  EXPECT_EQ(report.errors[1].x, 0);
  EXPECT_EQ(report.errors[1].y, 8);
  EXPECT_EQ(
      ColoursOf(report, report.errors[1]),
      (Listed{{kRed, 1}, {kWhite, 1}, {kBlack, 61}, {ColourFrom(1, 0, 0), 1}}));
  EXPECT_EQ(report.errors[2].x, 16);
  EXPECT_EQ(report.errors[2].y, 16);
  EXPECT_EQ(report.ErrorCount(), 3);
}

TEST(TileCheck, CellOfEveryPixelADifferentColourListsThemAll) {
  TestSheet sheet(8, 8, kBlack);
  for (int i = 0; i < 64; ++i) sheet.At(i % 8, i / 8) = ColourFrom(i, 0, 0);
  const Report report = Check(sheet);
  ASSERT_EQ(report.errors.size(), 1u);
  ASSERT_EQ(report.errors[0].colourCount, 64u);
  EXPECT_EQ(report.ColoursOf(report.errors[0])[63].colour,
            ColourFrom(63, 0, 0));
}

TEST(TileCheck, BrightnessOfTheTwoColours) {
  struct Case {
    common::Colour first;
    common::Colour second;
    bool warned;
  };
  const Case cases[] = {
      {ColourFrom(255, 0, 0), ColourFrom(0, 0, 170), true},  // plain blue
      {ColourFrom(0, 0, 170), ColourFrom(255, 0, 0), true},  // either order
      {ColourFrom(192, 0, 0), ColourFrom(191, 191, 191), true},
      {ColourFrom(192, 0, 0), ColourFrom(128, 0, 0), true},
      {ColourFrom(255, 0, 0), ColourFrom(127, 127, 127), false},  // black
      {ColourFrom(255, 0, 0), kBlack, false},
      {ColourFrom(255, 0, 0), ColourFrom(0, 0, 192), false},  // both bright
      {ColourFrom(191, 0, 0), ColourFrom(0, 0, 191), false},  // neither
      {kWhite, kBlack, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.first << " " << c.second);
    TestSheet sheet(16, 16, c.first);
    sheet.At(3, 4) = c.second;
    sheet.Fill(8, 8, 8, 8, c.second);  // one colour alone: no warning
    const Report report = Check(sheet);
    EXPECT_TRUE(report.errors.empty());
    ASSERT_EQ(report.warnings.size(), c.warned ? 1u : 0u);
    if (!c.warned) continue;
    const Finding& w = report.warnings[0];
    EXPECT_EQ(w.problem, Problem::kBrightness);
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(ColoursOf(report, w), (Listed{{c.first, 63}, {c.second, 1}}));
  }
}

TEST(TileCheck, TransparentPixelsCountAsTheColourStoredUnderThem) {
  // 20 x 16: the transparent pixels right of the cell grid are never read.
  TestSheet sheet(20, 16, kWhite);
  sheet.AlphaAt(0, 0) = 0;
  sheet.At(1, 0) = kBlack;
  sheet.AlphaAt(1, 0) = 0;
  sheet.AlphaAt(2, 0) = 1;  // nearly, not fully transparent
  sheet.At(9, 9) = kRed;
  sheet.AlphaAt(9, 9) = 0;
  sheet.AlphaAt(10, 10) = 0;
  for (int y = 0; y < 16; ++y) sheet.AlphaAt(18, y) = 0;
  const Report report = Check(sheet);
  ASSERT_EQ(report.warnings.size(), 2u);
  const Finding& first = report.warnings[0];
  EXPECT_EQ(first.problem, Problem::kTransparent);
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
  EXPECT_EQ(first.pixels, 2);
  EXPECT_EQ(ColoursOf(report, first), (Listed{{kWhite, 1}, {kBlack, 1}}));
  const Finding& second = report.warnings[1];
  EXPECT_EQ(second.x, 8);
  EXPECT_EQ(second.y, 8);
  EXPECT_EQ(ColoursOf(report, second), (Listed{{kRed, 1}, {kWhite, 1}}));
}

TEST(TileCheck, DrawnPixelsOutsideWholeTiles) {
  // 40 x 24: columns 32-39 and rows 16-23 lie outside the 2 x 1 tiles.
  TestSheet sheet(40, 24, kBlack);
  sheet.Fill(32, 0, 8, 24, kWhite);  // one colour a column: padding
  sheet.Fill(0, 16, 40, 8, kWhite);
  sheet.At(33, 5) = kRed;
  sheet.At(34, 0) = kRed;
  sheet.At(35, 23) = kRed;
  sheet.At(37, 2) = kRed;
  sheet.At(3, 20) = kRed;
  const Report report = Check(sheet);
  ASSERT_EQ(report.warnings.size(), 4u);
  const Finding& columns = report.warnings[0];
  EXPECT_EQ(columns.problem, Problem::kColumnsOutsideTiles);
  EXPECT_EQ(columns.x, 33);
  EXPECT_EQ(columns.width, 3);
  EXPECT_EQ(columns.height, 24);
  EXPECT_EQ(report.warnings[1].x, 37);
  EXPECT_EQ(report.warnings[1].width, 1);
  const Finding& rows = report.warnings[2];
  EXPECT_EQ(rows.problem, Problem::kRowsOutsideTiles);
  EXPECT_EQ(rows.y, 20);
  EXPECT_EQ(rows.height, 1);
  EXPECT_EQ(rows.width, 40);
  EXPECT_EQ(report.warnings[3].y, 23);
  TestSheet flat(40, 24, kBlack);
  EXPECT_TRUE(Check(flat).warnings.empty());
}

TEST(TileCheck, SheetWithoutAWholeTileLosesEveryDrawnRow) {
  // 24 x 8: three cells, no tile; every row lies outside whole tiles.
  TestSheet sheet(24, 8, kBlack);
  sheet.At(5, 3) = kWhite;
  sheet.At(5, 6) = kWhite;
  const Report report = Check(sheet);
  ASSERT_EQ(report.warnings.size(), 2u);
  EXPECT_EQ(report.warnings[0].problem, Problem::kRowsOutsideTiles);
  EXPECT_EQ(report.warnings[0].y, 3);
  EXPECT_EQ(report.warnings[1].y, 6);
}

}  // namespace
}  // namespace check
