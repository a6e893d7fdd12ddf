// The sprite repair: pixels of no class made the nearest class colour,
// transparent pixels counted as dark or light made empty, alpha kept, and
// everything the converter never encodes left alone.
#include "check/sprite_repair.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "check/sprite_check.h"
#include "check/test_sheet.h"
#include "sprites/pixel_class.h"
#include "sprites/test_sheets.h"

namespace check {
namespace {

using check_test::TestSheet;
using common::ColourFrom;
using common::RunOptions;

TEST(NearestClassColour, ByTheDistanceTiesToTheFirst) {
  NearestClassColour nearest;
  const struct {
    Colour colour;
    Colour expected;
  } kCases[] = {
      {ColourFrom(127, 127, 127), kLightColour},
      {ColourFrom(255, 255, 0), kLightColour},  // yellow
      {ColourFrom(0, 255, 0), kLightColour},    // the marker's green
      {ColourFrom(127, 0, 0), kEmptyColour},
      {ColourFrom(255, 127, 0), kEmptyColour},
      {ColourFrom(0, 0, 255), kDarkColour},  // blue
      {ColourFrom(0, 127, 0), kDarkColour},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(nearest(c.colour), c.expected) << std::hex << c.colour;
  }
  // The three classes' colours have the classes they stand for.
  EXPECT_EQ(sprites::ClassOf(kDarkColour), sprites::PixelClass::kDark);
  EXPECT_EQ(sprites::ClassOf(kLightColour), sprites::PixelClass::kLight);
  EXPECT_EQ(sprites::ClassOf(kEmptyColour), sprites::PixelClass::kEmpty);
  std::mt19937 random(3);
  for (int i = 0; i < 5000; ++i) {
    const Colour colour = random() & 0xFFFFFF;
    const Lab lab = LabOf(colour);
    const double dark = Distance(lab, LabOf(kDarkColour));
    const double light = Distance(lab, LabOf(kLightColour));
    const double empty = Distance(lab, LabOf(kEmptyColour));
    const Colour expected = dark <= light && dark <= empty ? kDarkColour
                            : light <= empty               ? kLightColour
                                                           : kEmptyColour;
    ASSERT_EQ(nearest(colour), expected) << std::hex << colour;
  }
}

TestSheet FromRows(const std::vector<std::string>& rows) {
  TestSheet sheet(static_cast<int>(rows[0].size()),
                  static_cast<int>(rows.size()), 0);
  sheet.colours = sprites_test::SheetPixels(rows);
  return sheet;
}

struct Repaired {
  common::Image before;
  common::Image after;
  std::vector<Repair> repairs;
};

Repaired Repair(const TestSheet& sheet, const RunOptions& options) {
  Repaired r;
  sheet.Decode(&r.before);
  EXPECT_TRUE(r.after.CopyFrom(r.before));
  Report checked;
  CheckSprites(r.before, options, &checked);
  RepairSprites(r.before, checked, &r.after, &r.repairs);
  Report again;
  CheckSprites(r.after, options, &again);
  EXPECT_TRUE(again.errors.empty());
  for (const Finding& w : again.warnings) {
    EXPECT_NE(w.problem, Problem::kTransparentDark);
    EXPECT_NE(w.problem, Problem::kTransparentLight);
  }
  return r;
}

// The repaired sheet as rows of E, D, L, M and Y, '?' for anything else.
std::vector<std::string> Rows(const common::Image& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height(); ++y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
      char c = '?';
      for (const auto& [letter, colour] : sprites_test::Legend()) {
        if (image.PixelColour(x, y) == colour) c = letter;
      }
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

// (x, y, width, sprite) of every repair.
using RepairRun = std::tuple<int, int, int, int>;
std::vector<RepairRun> Runs(const std::vector<check::Repair>& repairs) {
  std::vector<RepairRun> runs;
  for (const check::Repair& r : repairs) {
    EXPECT_EQ(r.pixels, r.width);
    EXPECT_EQ(r.height, 1);
    runs.emplace_back(r.x, r.y, r.width, r.sprite);
  }
  return runs;
}

TEST(RepairSprites, EncodedPixelsOfNoClassOnly) {
  const TestSheet sheet = FromRows({
      "EYYDYEEEEEEEEEEEYEYY",  // columns 16-19 are encoded with /CUTRIGHT
      "MYYYYYYYYYYYYYYYYYYY",  // a marker row is never encoded
      "DEEEEEEEEEEEEEEEEEEE",
  });
  const Repaired plain = Repair(sheet, {});
  EXPECT_EQ(Rows(plain.after), (std::vector<std::string>{
                                   "ELLDLEEEEEEEEEEEYEYY",
                                   "MYYYYYYYYYYYYYYYYYYY",
                                   "DEEEEEEEEEEEEEEEEEEE",
                               }));
  EXPECT_EQ(Runs(plain.repairs),
            (std::vector<RepairRun>{{1, 0, 2, 0}, {4, 0, 1, 0}}));
  RunOptions cut_right;
  cut_right.cutRight = true;
  const Repaired cut = Repair(sheet, cut_right);
  EXPECT_EQ(Rows(cut.after)[0], "ELLDLEEEEEEEEEEELELL");
  EXPECT_EQ(Runs(cut.repairs),
            (std::vector<RepairRun>{
                {1, 0, 2, 0}, {4, 0, 1, 0}, {16, 0, 1, 0}, {18, 0, 2, 0}}));
}

TEST(RepairSprites, TheMarkerColumn) {
  TestSheet sheet = FromRows({"DEEEEEEE", "EEEEEEEE", "MEEEEEEE", "EEEEEEEE"});
  sheet.At(0, 1) = ColourFrom(63, 255, 0);  // almost a marker, of no class
  sheet.At(0, 3) = ColourFrom(0, 100, 0);   // almost a marker, dark
  const Repaired r = Repair(sheet, {});
  // A pixel of no class is encoded and must get a class; a dark one stays,
  // and so does the marker.
  EXPECT_EQ(r.after.PixelColour(0, 1), kLightColour);
  EXPECT_EQ(r.after.PixelColour(0, 2), r.before.PixelColour(0, 2));
  EXPECT_EQ(r.after.PixelColour(0, 3), ColourFrom(0, 100, 0));
  EXPECT_EQ(Runs(r.repairs), (std::vector<RepairRun>{{0, 1, 1, 0}}));
}

TEST(RepairSprites, TransparentPixelsBecomeEmptyAndKeepTheirAlpha) {
  TestSheet sheet = FromRows({"DDDDEEEEDD", "LLLLEYEEDD", "MEEEEEEEEE"});
  sheet.AlphaAt(1, 0) = 0;  // dark
  sheet.AlphaAt(2, 1) = 0;  // light
  sheet.AlphaAt(5, 1) = 0;  // of no class
  sheet.AlphaAt(4, 0) = 0;  // empty already
  sheet.AlphaAt(3, 0) = 1;  // not fully transparent
  sheet.AlphaAt(8, 0) = 0;  // never encoded without /CUTRIGHT
  sheet.AlphaAt(3, 2) = 0;  // a marker row
  const Repaired r = Repair(sheet, {});
  EXPECT_EQ(Rows(r.after), (std::vector<std::string>{
                               "DEDDEEEEDD",
                               "LLELEEEEDD",
                               "MEEEEEEEEE",
                           }));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(r.after.PixelAlpha(x, y), r.before.PixelAlpha(x, y));
    }
  }
  EXPECT_EQ(Runs(r.repairs),
            (std::vector<RepairRun>{{1, 0, 1, 0}, {2, 1, 1, 0}, {5, 1, 1, 0}}));
}

TEST(RepairSprites, TheTrimsOnlyShrink) {
  // A transparent dark row made empty is trimmed from the top with /CUTUP
  // afterwards; the sheet converts either way.
  TestSheet sheet = FromRows({"DDEEEEEE", "EYEEEEEE", "MEEEEEEE"});
  sheet.AlphaAt(0, 0) = 0;
  sheet.AlphaAt(1, 0) = 0;
  RunOptions options;
  options.cutUp = true;
  options.cutRight = true;
  const Repaired r = Repair(sheet, options);
  EXPECT_EQ(Rows(r.after)[0], "EEEEEEEE");
  EXPECT_EQ(Rows(r.after)[1], "ELEEEEEE");
}

}  // namespace
}  // namespace check
