// The tile repair: the colours kept are those of least screen difference,
// as a brute force over every pair finds them, with its ties; only the
// cells of more than two colours change, and only to their kept colours.
#include "check/tile_repair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "check/screen_reference.h"
#include "check/test_sheet.h"
#include "check/tile_check.h"
#include "testing/ball_sheet.h"
#include "testing/drawn_sheets.h"

namespace check {
namespace {

using check_test::TestSheet;
using common::ColourFrom;
using tiles::ColourTally;

// A cell of 64 pixels drawn from the palette, each colour at least once
// while there is room, the rest at random from the first few or from all.
void DrawCell(const std::vector<Colour>& palette, bool few,
              std::mt19937* random, tiles::CellPixels* cell) {
  const int n = static_cast<int>(palette.size());
  std::vector<Colour> pixels;
  for (int p = 0; p < tiles::kCellPixels; ++p) {
    pixels.push_back(p < n ? palette[p]
                           : palette[(*random)() % (few ? std::min(n, 3) : n)]);
  }
  std::shuffle(pixels.begin(), pixels.end(), *random);
  std::copy(pixels.begin(), pixels.end(), *cell);
}

// The search against the brute force: the same kept colours, the same
// sums, every colour made what the brute force makes it.
void ExpectBestOnScreen(const tiles::CellPixels& cell, PairSearch* search) {
  ColourTally colours;
  for (Colour pixel : cell) colours.Add(pixel);
  if (colours.size() < 2) return;
  const check_test::CellRepair expected = check_test::BestOnScreen(cell);
  const KeptPair kept = search->Find(colours);
  EXPECT_EQ(colours[kept.first].colour, expected.first);
  EXPECT_EQ(colours[kept.second].colour, expected.second);
  EXPECT_EQ(kept.first == kept.second, expected.first == expected.second);
  EXPECT_EQ(kept.screen, expected.screen);
  for (int p = 0; p < tiles::kCellPixels; ++p) {
    int k = 0;
    while (colours[k].colour != cell[p]) ++k;
    const Colour to = search->Target(k) == 0 ? colours[kept.first].colour
                                             : colours[kept.second].colour;
    ASSERT_EQ(to, expected.to[p]) << "pixel " << p;
    EXPECT_EQ(search->Moved(k),
              Distance(LabOf(cell[p]), LabOf(expected.to[p])));
  }
}

TEST(PairSearch, KeepsTheLeastScreenDifferenceAsABruteForceDoes) {
  std::mt19937 random(27);
  PairSearch search;
  for (int round = 0; round < 300; ++round) {
    // From 2 to 64 colours: from anywhere; shades around one colour, which
    // cross the colour bits' and the bright bit's thresholds; dark shades
    // that all show black, where only the file decides; and the few colours
    // of a screen's palette at both levels and between them, where many
    // pairs show the cell alike.
    const int n = 2 + round % 63;
    const Colour base = random() & 0xFFFFFF;
    std::vector<Colour> palette;
    for (int k = 0; k < n; ++k) {
      switch (round % 4) {
        case 0:
          palette.push_back(random() & 0xFFFFFF);
          break;
        case 1:
          palette.push_back(base ^ (random() & 0x3F3F3F));
          break;
        case 2:
          palette.push_back(random() & 0x7F7F7F);
          break;
        default: {
          static constexpr int kLevels[] = {0,   100, 127, 128,
                                            191, 192, 215, 255};
          palette.push_back(ColourFrom(kLevels[random() % 8],
                                       kLevels[random() % 8],
                                       kLevels[random() % 8]));
        }
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    tiles::CellPixels cell;
    DrawCell(palette, round % 2 == 0, &random, &cell);
    ExpectBestOnScreen(cell, &search);
  }
}

// Every cell of more than two colours of sheets drawn as artists draw them,
// and of the sheet the README repairs.
TEST(PairSearch, KeepsTheLeastScreenDifferenceOnDrawnSheets) {
  std::vector<testing_util::DrawnSheet> sheets = testing_util::DrawnSheets();
  sheets.push_back({"ball", testing_util::kBallSheetWidth,
                    testing_util::kBallSheetHeight,
                    testing_util::BallSheetPixels()});
  PairSearch search;
  for (const testing_util::DrawnSheet& sheet : sheets) {
    SCOPED_TRACE(sheet.name);
    for (int cy = 0; cy < sheet.height / 8; ++cy) {
      for (int cx = 0; cx < sheet.width / 8; ++cx) {
        tiles::CellPixels cell;
        for (int p = 0; p < tiles::kCellPixels; ++p) {
          cell[p] =
              sheet.pixels[static_cast<size_t>(cy * 8 + p / 8) * sheet.width +
                           cx * 8 + p % 8];
        }
        SCOPED_TRACE("cell row " + std::to_string(cy) + ", column " +
                     std::to_string(cx));
        ExpectBestOnScreen(cell, &search);
      }
    }
  }
}

// Cells built so that the screen, the file or the order decides.
TEST(PairSearch, WhatTheScreenShowsDecides) {
  const Colour kBlack = 0, kGreyPurple = ColourFrom(0x7F, 0x64, 0x75),
               kFace = ColourFrom(240, 222, 190),
               kPlainWhite = ColourFrom(180, 170, 160),
               kYellow = ColourFrom(255, 255, 0),
               kCyan = ColourFrom(0, 255, 255),
               kDarkGrey = ColourFrom(60, 60, 60),
               kGrey = ColourFrom(70, 70, 70);
  const struct {
    const char* name;
    std::vector<ColourCount> colours;
    Colour first;
    Colour second;
  } kCases[] = {
      // Black and the dark purple both show black: keeping them, as the
      // least change in the file would, loses the face.
      {"two colours of one screen colour lose",
       {{kBlack, 30}, {kGreyPurple, 30}, {kFace, 4}},
       kBlack,
       kFace},
      // Keeping a bright colour would brighten the plain white of most
      // of the cell; the white alone shows the cell best.
      {"one colour kept",
       {{kPlainWhite, 62}, {kYellow, 1}, {kCyan, 1}},
       kPlainWhite,
       kPlainWhite},
      // Everything shows black: the file decides, as it always did.
      {"all black on the screen",
       {{kBlack, 52}, {kGrey, 4}, {kDarkGrey, 8}},
       kBlack,
       kDarkGrey},
  };
  PairSearch search;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const KeptPair kept =
        search.Find(c.colours.data(), static_cast<int>(c.colours.size()));
    EXPECT_EQ(c.colours[kept.first].colour, c.first);
    EXPECT_EQ(c.colours[kept.second].colour, c.second);
  }
}

TEST(PairSearch, EqualErrorsGoToThePairMetFirst) {
  // Black fills most of the cell; two close greys of as many pixels each:
  // keeping black and either grey costs the same, the other grey's pixels
  // moved to it.
  const Colour kBlack = 0, kGrey = ColourFrom(200, 200, 200),
               kLighter = ColourFrom(210, 210, 210);
  PairSearch search;
  for (bool lighter_first : {false, true}) {
    ColourTally colours;
    colours.Add(kBlack, 56);
    colours.Add(lighter_first ? kLighter : kGrey, 4);
    colours.Add(lighter_first ? kGrey : kLighter, 4);
    const KeptPair kept = search.Find(colours);
    EXPECT_EQ(kept.first, 0);
    EXPECT_EQ(kept.second, 1);
  }
}

TEST(RepairTiles, OnlyCellsOfMoreThanTwoColoursChange) {
  // 20 x 16: cells of one, two and three colours, one transparent pixel in
  // the three-colour cell, and pixel columns 16-19 outside every cell,
  // drawn in many colours.
  TestSheet sheet(20, 16, ColourFrom(0, 0, 200));
  sheet.Fill(8, 0, 4, 8, 0xFFFFFF);
  sheet.Fill(0, 8, 8, 8, 0);
  sheet.Fill(0, 8, 3, 8, ColourFrom(255, 255, 0));
  sheet.At(3, 9) = ColourFrom(240, 240, 10);  // a shade of the yellow
  sheet.At(4, 10) = ColourFrom(10, 20, 0);    // a shade of the black
  sheet.AlphaAt(4, 10) = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 16; x < 20; ++x) sheet.At(x, y) = ColourFrom(x * 9, y * 7, 3);
  }
  common::Image image;
  sheet.Decode(&image);
  common::Image repaired;
  ASSERT_TRUE(repaired.CopyFrom(image));
  Report checked;
  CheckTiles(image, &checked, nullptr);
  std::vector<Repair> repairs;
  RepairTiles(image, checked, &repaired, &repairs);

  ASSERT_EQ(repairs.size(), 1u);
  const Repair& r = repairs[0];
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 8);
  EXPECT_EQ(r.width, 8);
  EXPECT_EQ(r.height, 8);
  EXPECT_EQ(r.kept[0], ColourFrom(255, 255, 0));
  EXPECT_EQ(r.kept[1], 0u);
  EXPECT_EQ(r.pixels, 2);
  // The darker shade moved further.
  EXPECT_EQ(r.largestChange,
            DeltaE(Distance(LabOf(ColourFrom(10, 20, 0)), LabOf(0))));
  EXPECT_GT(r.largestChange, DeltaE(Distance(LabOf(ColourFrom(240, 240, 10)),
                                             LabOf(ColourFrom(255, 255, 0)))));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 20; ++x) {
      const Colour expected = x == 3 && y == 9    ? ColourFrom(255, 255, 0)
                              : x == 4 && y == 10 ? 0
                                                  : image.PixelColour(x, y);
      EXPECT_EQ(repaired.PixelColour(x, y), expected) << x << "," << y;
      EXPECT_EQ(repaired.PixelAlpha(x, y), image.PixelAlpha(x, y));
    }
  }
}

}  // namespace
}  // namespace check
