// Pixel classes, the marker test and the byte-column encoder.
#include "sprites/byte_column.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprites/pixel_class.h"
#include "sprites/test_sheets.h"
#include "testing/test_util.h"

namespace sprites {
namespace {

using testing_util::ColourFrom;

// The cases pin every class boundary at 127: grey 126 is dark, 128 light and 127 itself of no
// class. A single channel at 127 is enough to spoil dark, as (127,0,0) shows. Empty is red with
// green and blue at most 126, so (128,127,127) has no class, and every other pure colour has none
// either.
TEST(PixelClass, ThresholdsAreStrict) {
  struct Case {
    int r, g, b;
    PixelClass pixelClass;
    bool marker;
  };
  const Case cases[] = {
      {126, 126, 126, PixelClass::kDark, false},
      {127, 127, 127, PixelClass::kNone, false},
      {128, 128, 128, PixelClass::kLight, false},
      {0, 0, 0, PixelClass::kDark, false},
      {255, 255, 255, PixelClass::kLight, false},
      {126, 0, 0, PixelClass::kDark, false},
      {127, 0, 0, PixelClass::kNone, false},
      {128, 127, 127, PixelClass::kNone, false},
      {128, 126, 126, PixelClass::kEmpty, false},
      {255, 0, 0, PixelClass::kEmpty, false},
      {255, 127, 0, PixelClass::kNone, false},
      {255, 0, 127, PixelClass::kNone, false},
      {255, 255, 0, PixelClass::kNone, false},  // yellow
      {0, 0, 255, PixelClass::kNone, false},    // blue
      {255, 0, 255, PixelClass::kNone, false},  // magenta
      {0, 255, 255, PixelClass::kNone, false},  // cyan
      {0, 255, 0, PixelClass::kNone, true},
      {62, 128, 62, PixelClass::kNone, true},
      {63, 255, 0, PixelClass::kNone, false},
      {0, 127, 0, PixelClass::kNone, false},
      {0, 255, 63, PixelClass::kNone, false},
  };
  for (const Case& c : cases) {
    common::Colour colour = ColourFrom(c.r, c.g, c.b);
    SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
    EXPECT_EQ(ClassOf(colour), c.pixelClass);
    // IsEmpty must agree with ClassOf on every case, while each marker case has no class at all,
    // so the marker test stands apart from the class.
    EXPECT_EQ(IsEmpty(colour), c.pixelClass == PixelClass::kEmpty);
    EXPECT_EQ(IsMarker(colour), c.marker);
  }
}

struct Encoded {
  bool ok;
  BytePair pair;
  int wrongX;
};

// Encodes byte column left of a one-row sheet drawn as text. One row, so a
// read past its right edge leaves the pixel store.
Encoded EncodeColumn(const std::string& row, int left, bool and_or) {
  common::Image image;
  testing_util::FillImage(static_cast<int>(row.size()), 1,
                          sprites_test::SheetPixels({row}), &image);
  // Both bytes start at 0x55, a value no case expects, so a test can see that a pixel of no class
  // left the pair unwritten.
  Encoded e{false, {0x55, 0x55}, -1};
  e.wrongX = EncodeByteColumn(image, left, 0, and_or, &e.pair);
  e.ok = e.wrongX == kNoWrongPixel;
  return e;
}

// Traced for DEELLLEE: the dark pixel at x = 0 sets bit 7 (graphic 0x80) and the light ones at x =
// 3..5 set bits 4..2, so own is 0x9C and its reversal gives the mask 0x39. With and_or the mask is
// the reversal of 0x9C ^ 0xFF = 0x63, which is 0xC6, and the graphic is 0x9C ^ 0x80 = 0x1C.
TEST(ByteColumn, MaskAndGraphicInBothModes) {
  struct Case {
    const char* pixels;
    uint8_t mask, graphic, andOrMask, andOrGraphic;
  };
  const Case cases[] = {
      {"DEELLLEE", 0x39, 0x80, 0xC6, 0x1C},
      {"DEEEEEEE", 0x01, 0x80, 0xFE, 0x00},
      {"EEEEEEED", 0x80, 0x01, 0x7F, 0x00},
      {"EEEEEEEE", 0x00, 0x00, 0xFF, 0x00},
      {"DDDDDDDD", 0xFF, 0xFF, 0x00, 0x00},
      {"LLLLLLLL", 0xFF, 0x00, 0x00, 0xFF},
      {"LEEEEEEE", 0x01, 0x00, 0xFE, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels);
    Encoded plain = EncodeColumn(c.pixels, 0, false);
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.pair.mask, c.mask);
    EXPECT_EQ(plain.pair.graphic, c.graphic);
    Encoded and_or = EncodeColumn(c.pixels, 0, true);
    ASSERT_TRUE(and_or.ok);
    EXPECT_EQ(and_or.pair.mask, c.andOrMask);
    EXPECT_EQ(and_or.pair.graphic, c.andOrGraphic);
  }
}

TEST(ByteColumn, ReadsItsOwnEightPixels) {
  // The Y pixels around the column have no class, so any read outside x = 8..15 would return their
  // x instead of the pair of DEELLLEE.
  Encoded e = EncodeColumn("YYYYYYYYDEELLLEEYYYY", 8, false);
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(e.pair.mask, 0x39);
  EXPECT_EQ(e.pair.graphic, 0x80);
}

TEST(ByteColumn, PixelOfNoClassStopsAtItsColumn) {
  struct Case {
    const char* row;
    int left;
    int wrongX;
  };
  // The last column, x = 8..15, holds two pixels of no class, at 11 and 14; the scan runs from bit
  // 7 down, so it reports the leftmost.
  const Case cases[] = {
      {"DYDEEEEE", 0, 1},  // never taken for its neighbours' class
      {"EEEEEEEY", 0, 7},
      {"EEEEEEEEEEEYEEYE", 8, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Encoded e = EncodeColumn(c.row, c.left, false);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.wrongX, c.wrongX);
    EXPECT_EQ(e.pair.mask, 0x55);  // left alone
  }
}

TEST(ByteColumn, ColumnsPastTheRightEdgeAreEmptyAndNotRead) {
  // Width 6 is less than left + 8, so the column is classified pixel by pixel and x = 6 and 7
  // count as empty. The graphic is 0xF8, own is 0xFC and the mask is its reversal, 0x3F; with
  // and_or the mask is the reversal of 0x03 and the graphic is 0xFC ^ 0xF8.
  Encoded e = EncodeColumn("DDDDDL", 0, false);
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(e.pair.mask, 0x3F);
  EXPECT_EQ(e.pair.graphic, 0xF8);
  e = EncodeColumn("DDDDDL", 0, true);
  ASSERT_TRUE(e.ok);
  EXPECT_EQ(e.pair.mask, 0xC0);
  EXPECT_EQ(e.pair.graphic, 0x04);
}

// Whole rows from stores with and without alpha, each column as on its own;
// the last column reaches past the right edge.
TEST(EncodeRow, WholeRowsFromEitherStore) {
  // Width 22 gives 22 / 8 = 2 columns read straight from the row through EncodeInside, plus a
  // third, x = 16..23, that EncodeRow hands to EncodeByteColumn.
  const std::string row =
      "DEELLLEE"
      "LLLLLLLL"
      "DDDDDL";
  const BytePair kPlain[] = {{0x39, 0x80}, {0xFF, 0x00}, {0x3F, 0xF8}};
  const BytePair kAndOr[] = {{0xC6, 0x1C}, {0x00, 0xFF}, {0xC0, 0x04}};
  // Both pixel sizes are tried because the inside path is built once for each stride.
  for (int bytes : {common::Image::kRgbBytes, common::Image::kRgbAlphaBytes}) {
    common::Image image;
    testing_util::FillImage(static_cast<int>(row.size()), 1,
                            sprites_test::SheetPixels({row}), &image, bytes);
    for (bool and_or : {false, true}) {
      SCOPED_TRACE(testing::Message() << bytes << " bytes, and_or " << and_or);
      BytePair pairs[3];
      ASSERT_EQ(EncodeRow(image, 0, 3, and_or, pairs), kNoWrongPixel);
      const BytePair* expected = and_or ? kAndOr : kPlain;
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(pairs[k].mask, expected[k].mask) << "column " << k;
        EXPECT_EQ(pairs[k].graphic, expected[k].graphic) << "column " << k;
      }
    }
  }
}

// Width 19: x = 0 and 11 fall in the two inside columns, and x = 18 falls in the third, which the
// per-column loop finds.
TEST(EncodeRow, PixelOfNoClassInAnyColumn) {
  const struct {
    const char* row;
    int wrong_x;
  } kCases[] = {
      {"YEEEEEEEEEEEEEEEEEE", 0},
      {"EEEEEEEEEEEYEEEEEEE", 11},
      {"EEEEEEEEEEEEEEEEEEY", 18},  // in the column past the right edge
  };
  for (int bytes : {common::Image::kRgbBytes, common::Image::kRgbAlphaBytes}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message() << c.row << ", " << bytes << " bytes");
      common::Image image;
      testing_util::FillImage(19, 1, sprites_test::SheetPixels({c.row}), &image,
                              bytes);
      BytePair pairs[3];
      EXPECT_EQ(EncodeRow(image, 0, 3, false, pairs), c.wrong_x);
    }
  }
}

// From a given pixel on, the pixels left of it in its own column do not
// count: a caller finds every pixel of no class of a row, one after the
// other, in the column past the right edge too.
TEST(EncodeRow, GoesOnBehindAPixelOfNoClass) {
  // Each call restarts at x + 1. From 1, column 0 is masked with 0x7F, hiding the Y at 0 and
  // finding 7. From 14, the mask 0x03 hides 12 and 13, and the scan moves on to the third column
  // and finds 18. From 19, only the empty x = 19..23 count, which ends the loop.
  const std::string row = "YEEEEEEYEEEEYYEEEEY";
  for (int bytes : {common::Image::kRgbBytes, common::Image::kRgbAlphaBytes}) {
    SCOPED_TRACE(testing::Message() << bytes << " bytes");
    common::Image image;
    testing_util::FillImage(static_cast<int>(row.size()), 1,
                            sprites_test::SheetPixels({row}), &image, bytes);
    BytePair pairs[3];
    std::vector<int> found;
    for (int x = EncodeRow(image, 0, 3, false, pairs); x != kNoWrongPixel;
         x = EncodeRow(image, 0, 3, false, pairs, x + 1)) {
      found.push_back(x);
    }
    EXPECT_EQ(found, (std::vector<int>{0, 7, 12, 13, 18}));
    // Two columns only: the third is never read.
    EXPECT_EQ(EncodeRow(image, 0, 2, false, pairs, 14), kNoWrongPixel);
  }
}

}  // namespace
}  // namespace sprites
