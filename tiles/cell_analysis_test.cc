// One character cell's colours: in order of first appearance, the pair a
// cell of one or two colours encodes with, and every colour of a cell that
// has more.
#include "tiles/cell_analysis.h"

#include <gtest/gtest.h>

#include <vector>

#include "tiles/test_cells.h"

namespace tiles {
namespace {

using tiles_test::Cell;
using tiles_test::MakeCell;
using tiles_test::Uniform;

constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;

TEST(AnalyseCell, ColourPairs) {
  const struct {
    const char* name;
    Cell cell;
    Colour first, second;
    int n;
  } kCases[] = {
      {"single black", Uniform(kBlack), kBlack, 0, 1},
      {"single white: second colour 0", Uniform(kWhite), kWhite, 0, 1},
      {"white top-left, then black",
       MakeCell([](int r, int c) { return r + c == 0 ? kWhite : kBlack; }),
       kWhite, kBlack, 2},
      {"black top-left, then white",
       MakeCell([](int r, int c) { return r + c < 3 ? kBlack : kWhite; }),
       kBlack, kWhite, 2},
      {"black and nearly black are two colours",
       MakeCell([](int r, int) { return r == 5 ? 0x000001 : kBlack; }), kBlack,
       0x000001, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ColourTally colours;
    ColourPair pair;
    ASSERT_TRUE(AnalyseCell(c.cell.pixels, &colours, &pair));
    EXPECT_EQ(pair.first, c.first);
    EXPECT_EQ(pair.second, c.second);
    EXPECT_EQ(pair.single, c.n == 1);
    EXPECT_EQ(colours.size(), static_cast<size_t>(c.n));
  }
}

// More than two colours: the list holds every colour of the cell in order of
// first appearance, with counts that add up to 64, however many there are.
TEST(AnalyseCell, MoreThanTwoColoursListsEveryColour) {
  const struct {
    const char* name;
    Cell cell;
    std::vector<Colour> colours;
    std::vector<int> counts;
  } kCases[] = {
      {"three near-identical shades",
       MakeCell([](int r, int c) {
         return r == 7 && c == 7 ? 0x010000 : r == 0 ? 0x000001 : kBlack;
       }),
       {0x000001, kBlack, 0x010000},
       {8, 55, 1}},
      {"ten colours",
       MakeCell([](int r, int c) { return r * 8 + c < 10 ? r * 8 + c : 3; }),
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {1, 1, 1, 55, 1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ColourTally colours;
    ColourPair pair;
    ASSERT_FALSE(AnalyseCell(c.cell.pixels, &colours, &pair));
    ASSERT_EQ(colours.size(), c.colours.size());
    for (size_t k = 0; k < colours.size(); ++k) {
      EXPECT_EQ(colours[k].colour, c.colours[k]) << k;
      EXPECT_EQ(colours[k].pixels, c.counts[k]) << k;
    }
  }

  Cell all_different =
      MakeCell([](int r, int c) { return 0x10000 * (r * 8 + c); });
  ColourTally colours;
  ColourPair pair;
  ASSERT_FALSE(AnalyseCell(all_different.pixels, &colours, &pair));
  ASSERT_EQ(colours.size(), 64u);
  int total = 0;
  for (size_t k = 0; k < 64; ++k) {
    EXPECT_EQ(colours[k].colour, 0x10000u * k);
    total += colours[k].pixels;
  }
  EXPECT_EQ(total, 64);
}

}  // namespace
}  // namespace tiles
