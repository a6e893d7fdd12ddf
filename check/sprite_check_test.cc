// The sprite check: every encoded pixel of no class under the converter's
// options, and the warnings of the marker column, unencoded columns,
// narrow sheets and transparent pixels.
#include "check/sprite_check.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "check/test_sheet.h"
#include "sprites/test_sheets.h"

namespace check {
namespace {

using check_test::ColourFrom;
using check_test::TestSheet;
using common::RunOptions;

// E empty, D dark, L light, M marker, Y yellow (no class).
TestSheet FromRows(const std::vector<std::string>& rows) {
  TestSheet sheet(static_cast<int>(rows[0].size()),
                  static_cast<int>(rows.size()), 0);
  sheet.colours = sprites_test::SheetPixels(rows);
  return sheet;
}

Report Check(const TestSheet& sheet, const RunOptions& options = {}) {
  common::Image image;
  sheet.Decode(&image);
  Report report;
  CheckSprites(image, options, &report);
  return report;
}

RunOptions CutRight() {
  RunOptions options;
  options.cutRight = true;
  return options;
}

// (x, y, width, sprite) of every error.
using ErrorRun = std::tuple<int, int, int, int>;
std::vector<ErrorRun> Runs(const Report& report) {
  std::vector<ErrorRun> runs;
  for (const Finding& e : report.errors) {
    EXPECT_EQ(e.problem, Problem::kColour);
    runs.emplace_back(e.x, e.y, e.width, e.sprite);
  }
  return runs;
}

TEST(SpriteCheck, EveryEncodedPixelOfNoClassAsRunsAlongRows) {
  const TestSheet sheet = FromRows({
      "EEYYYYYYYYEEEEEEEEYE",  // a run across two byte columns
      "DYDYYEEEEEEEEEEEEEEE",
      "MYYYYYYYYYYYYYYYYYYY",  // a marker row is never encoded
      "EEEEEEEEEEEEEEEYEEEE",
  });
  // Without /CUTRIGHT columns 16-19 are never encoded.
  EXPECT_EQ(Runs(Check(sheet)),
            (std::vector<ErrorRun>{
                {2, 0, 8, 0}, {1, 1, 1, 0}, {3, 1, 2, 0}, {15, 3, 1, 1}}));
  EXPECT_EQ(Check(sheet).ErrorCount(), 12);
  EXPECT_EQ(Runs(Check(sheet, CutRight())),
            (std::vector<ErrorRun>{{2, 0, 8, 0},
                                   {18, 0, 1, 0},
                                   {1, 1, 1, 0},
                                   {3, 1, 2, 0},
                                   {15, 3, 1, 1}}));
}

TEST(SpriteCheck, RowsTheTopTrimDropsHoldNoError) {
  // The top trim stops at the first row with a non-empty pixel, so a row of
  // no class is never trimmed: the check under /CUTUP finds the same.
  const TestSheet sheet = FromRows({"EEEEEEEE", "EEEYEEEE", "MEEEEEEE"});
  RunOptions cut_up;
  cut_up.cutUp = true;
  EXPECT_EQ(Runs(Check(sheet, cut_up)), (std::vector<ErrorRun>{{3, 1, 1, 0}}));
  ASSERT_EQ(Check(sheet, cut_up).sprites.size(), 1u);
  EXPECT_EQ(Check(sheet, cut_up).sprites[0].firstOutputRow, 1);
}

TEST(SpriteCheck, LooksLikeMarker) {
  struct Case {
    int red, green, blue;
    bool looks;
  };
  const Case cases[] = {
      {62, 128, 62, false},  // a marker
      {63, 255, 0, true},     {0, 127, 0, true},     {0, 255, 63, true},
      {70, 200, 40, true},    {0, 96, 0, true},      {0, 95, 0, false},
      {100, 163, 99, false},  {100, 164, 100, true}, {0, 0, 0, false},
      {255, 255, 255, false}, {255, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.red << "," << c.green << "," << c.blue);
    EXPECT_EQ(LooksLikeMarker(ColourFrom(c.red, c.green, c.blue)), c.looks);
  }
}

TEST(SpriteCheck, AlmostAMarkerInTheMarkerColumn) {
  TestSheet sheet = FromRows({"DEEEEEEE", "EEEEEEEE", "MEEEEEEE", "EEEEEEEE"});
  sheet.At(0, 1) = ColourFrom(63, 255, 0);  // light? no: a class of none
  sheet.At(0, 3) = ColourFrom(0, 100, 0);   // dark, and almost a marker
  const Report report = Check(sheet);
  ASSERT_EQ(report.warnings.size(), 2u);
  EXPECT_EQ(report.warnings[0].problem, Problem::kNearMarker);
  EXPECT_EQ(report.warnings[0].y, 1);
  EXPECT_EQ(report.warnings[0].sprite, 0);
  EXPECT_EQ(report.ColoursOf(report.warnings[0])[0].colour,
            ColourFrom(63, 255, 0));
  EXPECT_EQ(report.warnings[1].y, 3);
  EXPECT_EQ(report.warnings[1].sprite, 1);
  // The first is of no class too, the second dark.
  EXPECT_EQ(Runs(report), (std::vector<ErrorRun>{{0, 1, 1, 0}}));
}

TEST(SpriteCheck, ColumnsNeverEncodedWithoutCutRight) {
  const TestSheet sheet = FromRows({
      "DEEEEEEEEEEEEEEEEEDE", "EEEEEEEEEEEEEEEEEEEE",
      "MEEEEEEEEEEEEEEEDDDD",  // the rest of a marker row is never read
      "DEEEEEEEEEEEEEEEEEEE",
      "DEEEEEEEEEEEEEEELEEY",  // of no class, and never classified
  });
  const Report report = Check(sheet);
  EXPECT_TRUE(report.errors.empty());
  ASSERT_EQ(report.warnings.size(), 2u);
  const Finding& first = report.warnings[0];
  EXPECT_EQ(first.problem, Problem::kColumnsNotEncoded);
  EXPECT_EQ(std::make_tuple(first.sprite, first.x, first.y, first.width,
                            first.height, first.pixels),
            std::make_tuple(0, 16, 0, 4, 2, 1));
  const Finding& second = report.warnings[1];
  EXPECT_EQ(
      std::make_tuple(second.sprite, second.y, second.height, second.pixels),
      std::make_tuple(1, 3, 2, 2));
  EXPECT_TRUE(Check(sheet, CutRight()).warnings.empty());
}

TEST(SpriteCheck, SheetNarrowerThanAByteColumn) {
  const TestSheet sheet = FromRows({"DDLLEY", "MEEEEE", "DEEEEE"});
  const Report report = Check(sheet);
  EXPECT_TRUE(report.errors.empty());
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_EQ(report.warnings[0].problem, Problem::kNarrowSheet);
  EXPECT_EQ(report.warnings[0].width, 6);
  // With /CUTRIGHT every sprite is 8 wide, its last two columns empty.
  const Report cut = Check(sheet, CutRight());
  EXPECT_TRUE(cut.warnings.empty());
  EXPECT_EQ(Runs(cut), (std::vector<ErrorRun>{{5, 0, 1, 0}}));
}

TEST(SpriteCheck, TransparentPixelsCountedAsDarkOrLight) {
  TestSheet sheet = FromRows({"DDDDEEEE", "LLLLEEEE", "MEEEEEEE", "EEEEEEEE"});
  sheet.AlphaAt(1, 0) = 0;
  sheet.AlphaAt(2, 0) = 0;
  sheet.AlphaAt(3, 1) = 0;
  sheet.AlphaAt(5, 1) = 0;  // empty: shows the background either way
  sheet.AlphaAt(6, 0) = 1;  // not fully transparent
  sheet.AlphaAt(4, 2) = 0;  // a marker row
  sheet.At(7, 3) = ColourFrom(1, 2, 3);
  sheet.AlphaAt(7, 3) = 0;
  const Report report = Check(sheet);
  ASSERT_EQ(report.warnings.size(), 3u);
  const Finding& dark = report.warnings[0];
  EXPECT_EQ(dark.problem, Problem::kTransparentDark);
  EXPECT_EQ(std::make_tuple(dark.sprite, dark.x, dark.y, dark.width,
                            dark.height, dark.pixels),
            std::make_tuple(0, 1, 0, 2, 1, 2));
  EXPECT_EQ(report.warnings[1].problem, Problem::kTransparentLight);
  EXPECT_EQ(report.warnings[1].x, 3);
  EXPECT_EQ(report.ColoursOf(report.warnings[1])[0].colour,
            static_cast<common::Colour>(0xFFFFFF));
  EXPECT_EQ(report.warnings[2].sprite, 1);
  EXPECT_EQ(report.ColoursOf(report.warnings[2])[0].colour,
            ColourFrom(1, 2, 3));
}

TEST(SpriteCheck, ImageWithoutPixelsHasNoSprite) {
  common::Image image;
  Report report;
  CheckSprites(image, {}, &report);
  EXPECT_TRUE(report.sprites.empty());
  EXPECT_TRUE(report.errors.empty());
  EXPECT_TRUE(report.warnings.empty());
}

}  // namespace
}  // namespace check
