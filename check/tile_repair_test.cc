// The tile repair: the pair kept is one of least error, as a brute force
// over every pair finds it, with ties to the pair met first; only the cells
// of more than two colours change, and only to their kept colours.
#include "check/tile_repair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "check/test_sheet.h"
#include "check/tile_check.h"

namespace check {
namespace {

using check_test::TestSheet;
using common::ColourFrom;
using tiles::ColourTally;

// The least error of every pair, worked out pixel by pixel.
struct BruteForce {
  int first = -1;
  int second = -1;
  double error = 0;
};
BruteForce LeastError(const std::vector<Colour>& pixels,
                      const ColourTally& colours) {
  std::vector<Lab> labs;
  for (Colour pixel : pixels) labs.push_back(LabOf(pixel));
  BruteForce best;
  const int n = static_cast<int>(colours.size());
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const Lab a = LabOf(colours[i].colour);
      const Lab b = LabOf(colours[j].colour);
      double error = 0;
      for (const Lab& p : labs) {
        error += std::min(Distance(p, a), Distance(p, b));
      }
      if (best.first < 0 || error < best.error) best = {i, j, error};
    }
  }
  return best;
}

TEST(PairSearch, FindsAPairOfLeastErrorAsABruteForceDoes) {
  std::mt19937 random(21);
  PairSearch search;
  for (int round = 0; round < 200; ++round) {
    // From 2 to 64 colours; some cells of shades close together, some of
    // colours from anywhere, some with colours that repeat a lot.
    const int n = 2 + round % 63;
    std::vector<Colour> palette;
    const Colour base = random() & 0xFFFFFF;
    for (int k = 0; k < n; ++k) {
      palette.push_back(round % 3 == 0 ? random() & 0xFFFFFF
                                       : (base ^ (random() & 0x0F0F0F)));
    }
    std::vector<Colour> pixels;
    for (int p = 0; p < tiles::kCellPixels; ++p) {
      pixels.push_back(
          p < n ? palette[p]
                : palette[random() % (round % 2 ? n : std::min(n, 3))]);
    }
    std::shuffle(pixels.begin(), pixels.end(), random);
    ColourTally colours;
    for (Colour pixel : pixels) colours.Add(pixel);
    if (colours.size() < 2) continue;
    SCOPED_TRACE("round " + std::to_string(round));
    const BruteForce expected = LeastError(pixels, colours);
    const KeptPair kept = search.Find(colours);
    EXPECT_EQ(kept.first, expected.first);
    EXPECT_EQ(kept.second, expected.second);
    EXPECT_EQ(kept.error, expected.error);
    // Each colour goes to the nearer of the two, the first when as near.
    const Lab a = LabOf(colours[kept.first].colour);
    const Lab b = LabOf(colours[kept.second].colour);
    for (int k = 0; k < static_cast<int>(colours.size()); ++k) {
      const Lab c = LabOf(colours[k].colour);
      const double to_a = Distance(c, a);
      const double to_b = Distance(c, b);
      EXPECT_EQ(search.Target(k), to_a <= to_b ? 0 : 1);
      EXPECT_EQ(search.Moved(k), std::min(to_a, to_b));
    }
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
