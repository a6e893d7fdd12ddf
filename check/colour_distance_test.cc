// The repair's colour distance: L*a*b* values of known colours, distances
// as whole numbers, and the cache that stands in for LabOf.
#include "check/colour_distance.h"

#include <gtest/gtest.h>

#include <random>

namespace check {
namespace {

using common::ColourFrom;

TEST(ColourDistance, LabOfKnownColours) {
  const struct {
    Colour colour;
    double l, a, b;
  } kCases[] = {
      {ColourFrom(0, 0, 0), 0, 0, 0},
      {ColourFrom(255, 255, 255), 100, 0, 0},
      {ColourFrom(128, 128, 128), 53.585, 0, 0},
      {ColourFrom(255, 0, 0), 53.241, 80.092, 67.203},
      {ColourFrom(0, 255, 0), 87.735, -86.183, 83.179},
      {ColourFrom(0, 0, 255), 32.297, 79.188, -107.860},
      {ColourFrom(255, 255, 0), 97.139, -21.554, 94.478},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.colour);
    const Lab lab = LabOf(c.colour);
    EXPECT_NEAR(lab.l, c.l, 0.002);
    EXPECT_NEAR(lab.a, c.a, 0.002);
    EXPECT_NEAR(lab.b, c.b, 0.002);
  }
  // Greys lie on the L* axis, white exactly at its top.
  for (int v = 0; v < 256; ++v) {
    const Lab grey = LabOf(ColourFrom(v, v, v));
    EXPECT_NEAR(grey.a, 0, 1e-9) << v;
    EXPECT_NEAR(grey.b, 0, 1e-9) << v;
  }
  EXPECT_EQ(LabOf(0xFFFFFF).l, 100);
  EXPECT_EQ(DeltaE(Distance(LabOf(0), LabOf(0xFFFFFF))), 100);
  // Red and yellow: 43.898 apart in L*, 101.646 in a*, 27.275 in b*.
  EXPECT_NEAR(DeltaE(Distance(LabOf(0x0000FF), LabOf(0x00FFFF))), 114.030,
              0.005);
}

TEST(ColourDistance, WholeNumbersAndTheCache) {
  std::mt19937 random(5);
  LabCache cache;
  for (int i = 0; i < 20000; ++i) {
    // Few enough colours that the cache meets each again, often in a slot
    // another colour took meanwhile.
    const Colour p = random() % 6000 * 2797;
    const Colour q = random() & 0xFFFFFF;
    const Lab lab = LabOf(p);
    const Lab cached = cache.Of(p);
    EXPECT_EQ(cached.l, lab.l);
    EXPECT_EQ(cached.a, lab.a);
    EXPECT_EQ(cached.b, lab.b);
    const double d = Distance(lab, LabOf(q));
    EXPECT_EQ(d, Distance(LabOf(q), lab));
    EXPECT_EQ(d, static_cast<double>(static_cast<long long>(d)));
    EXPECT_EQ(d == 0, p == q) << p << " " << q;
    EXPECT_LT(d * 64, 9007199254740992.0);  // 2^53
    EXPECT_LE(d, Distance(lab, LabOf(0)) + Distance(LabOf(0), LabOf(q)) + 1);
  }
}

}  // namespace
}  // namespace check
