// The colour tally: first appearance decides the order, and a tally of more
// colours than a cell holds keeps every one, also when cleared, refilled and
// copied.
#include "tiles/colour_tally.h"

#include <gtest/gtest.h>

namespace tiles {
namespace {

TEST(ColourTally, CountsInOrderOfFirstAppearance) {
  ColourTally tally;
  for (common::Colour c : {5u, 7u, 5u, 0u, 7u, 5u}) tally.Add(c);
  tally.Add(0, 10);
  ASSERT_EQ(tally.size(), 3u);
  EXPECT_EQ(tally[0].colour, 5u);
  EXPECT_EQ(tally[0].pixels, 3);
  EXPECT_EQ(tally[1].colour, 7u);
  EXPECT_EQ(tally[1].pixels, 2);
  EXPECT_EQ(tally[2].colour, 0u);
  EXPECT_EQ(tally[2].pixels, 11);
}

TEST(ColourTally, MoreColoursThanACellHoldsAreKeptWhole) {
  const size_t kMany = 3 * ColourTally::kHeld + 5;
  ColourTally tally;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first filling" : "after a clear");
    tally.Clear();
    EXPECT_TRUE(tally.empty());
    for (size_t c = 0; c < kMany; ++c) tally.Add(static_cast<uint32_t>(c));
    for (size_t c = 0; c < kMany; c += 2) tally.Add(static_cast<uint32_t>(c));
    const ColourTally copy = tally;
    for (const ColourTally* t :
         {static_cast<const ColourTally*>(&tally), &copy}) {
      ASSERT_EQ(t->size(), kMany);
      size_t k = 0;
      for (const ColourCount& entry : *t) {
        EXPECT_EQ(entry.colour, k);
        EXPECT_EQ(entry.pixels, k % 2 == 0 ? 2 : 1);
        ++k;
      }
    }
  }
  // Back to a few colours after many: held in the object again.
  tally.Clear();
  tally.Add(9);
  tally.Add(9);
  ASSERT_EQ(tally.size(), 1u);
  EXPECT_EQ(tally[0].pixels, 2);
}

}  // namespace
}  // namespace tiles
