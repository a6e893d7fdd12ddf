/*
 * Tests which endings the repair path drops and when a dropped sheet counts as sprites.
 */
#include "check/sheet_names.h"

#include <gtest/gtest.h>

namespace check {
namespace {

TEST(RepairedSheetPath, DropsTheKindAndTheExtension) {
  EXPECT_EQ(RepairedSheetPath("art/ball.tiles.png"), "art/ball.fixed.png");
  EXPECT_EQ(RepairedSheetPath("Ball.SPRITES.PNG"), "Ball.fixed.png");
  EXPECT_EQ(RepairedSheetPath("ball.png"), "ball.fixed.png");
  EXPECT_EQ(RepairedSheetPath("ball"), "ball.fixed.png");
}

TEST(DroppedAsSprites, ByTheNameOrTheBox) {
  EXPECT_TRUE(DroppedAsSprites("hero.sprites.png", false));
  EXPECT_TRUE(DroppedAsSprites("HERO.SPRITES.PNG", false));
  EXPECT_TRUE(DroppedAsSprites("hero.png", true));
  EXPECT_FALSE(DroppedAsSprites("hero.png", false));
  // "sprites.png" is one character shorter than ".sprites.png", so CutEnding fails on size and,
  // with the box unticked, the sheet stays tiles.
  EXPECT_FALSE(DroppedAsSprites("sprites.png", false));
}

}  // namespace
}  // namespace check
