// The label of each sprite block.
#include "sprites/sprite_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace sprites {
namespace {

// Covers both sides of the switch: 999 keeps three digits and 1000 gains a fourth. An empty set
// name still gets the '_' before the index, giving "_003".
TEST(SpriteLabel, ThreeDigitsBelow1000AndEveryDigitFrom1000On) {
  struct Case {
    const char* setName;
    int index;
    const char* label;
  };
  const Case cases[] = {
      {"demo", 0, "demo_000"},       {"demo", 7, "demo_007"},
      {"demo", 10, "demo_010"},      {"demo", 100, "demo_100"},
      {"demo", 999, "demo_999"},     {"demo", 1000, "demo_1000"},
      {"demo", 12345, "demo_12345"}, {"", 3, "_003"},
  };
  for (const Case& c : cases) {
    std::string line = "old";
    // The label is appended to an emptied string that held text before, so nothing of the old
    // content may show.
    line.clear();
    AppendLabel(&line, c.setName, c.index);
    EXPECT_EQ(line, c.label);
  }
}

// Replacement goes byte by byte, so the two-byte UTF-8 letter gives two '_'. The leading '_'
// depends only on the name's first byte, so "8bit" and ".hidden" get one, while "-x" and " " do
// not.
TEST(SpriteLabel, OnlyBytesAssemblersTakeAndNoLeadingDigitOrDot) {
  struct Case {
    const char* setName;
    int index;
    const char* label;
  };
  const Case cases[] = {
      {"my-hero", 0, "my_hero_000"},
      {"hero sprites", 1, "hero_sprites_001"},
      {"hero.sprites", 2, "hero.sprites_002"},
      {"Az_09.x", 3, "Az_09.x_003"},
      {"h\xC3\xA9ros", 4, "h__ros_004"},  // UTF-8 bytes, one "_" each
      {"a\tb\\c\"d", 5, "a_b_c_d_005"},
      {"8bit", 6, "_8bit_006"},
      {".hidden", 7, "_.hidden_007"},
      {"-x", 8, "_x_008"},  // a hyphen becomes "_", no second one needed
      {" ", 9, "__009"},
      {"hero", 1234, "hero_1234"},
      {"3d", 1000, "_3d_1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setName);
    std::string line;
    AppendLabel(&line, c.setName, c.index);
    EXPECT_EQ(line, c.label);
  }
}

}  // namespace
}  // namespace sprites
