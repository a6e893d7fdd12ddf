// The label of each sprite block.
#include "sprites/sprite_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace sprites {
namespace {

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
    line.clear();
    AppendLabel(&line, c.setName, c.index);
    EXPECT_EQ(line, c.label);
  }
}

}  // namespace
}  // namespace sprites
