// The sprite blocks and console lines of whole sheets: glyphwright's whole
// run, in memory.
#include "sprites/sprite_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprites/glyphwright.h"
#include "sprites/test_sheets.h"
#include "testing/memory_world.h"
#include "testing/test_util.h"

namespace sprites {
namespace {

using Lines = std::vector<std::string>;

struct Converted {
  int exitStatus;
  std::string console;      // what was printed after "Loading file s.png"
  std::string unreadInput;  // console input left after the run
  Lines lines;              // the output file's, after its header
};

// glyphwright s.png with the flags; Enter is typed once, then "after".
Converted Convert(const Lines& rows, const Lines& flags) {
  testing_util::MemoryWorld world;
  world.AddFile("s.png", testing_util::RgbPng(static_cast<int>(rows[0].size()),
                                              static_cast<int>(rows.size()),
                                              sprites_test::SheetPixels(rows)));
  Lines parameters = {"s.png"};
  parameters.insert(parameters.end(), flags.begin(), flags.end());
  testing_util::MemoryRun run =
      testing_util::RunInMemory(Glyphwright(), parameters, &world, "\nafter\n");
  Converted result;
  result.exitStatus = run.exitStatus;
  const std::string kLoading = "Loading file s.png\n";
  EXPECT_EQ(run.console.substr(0, kLoading.size()), kLoading);
  result.console = run.console.substr(kLoading.size());
  result.unreadInput = run.unreadInput;
  result.lines = testing_util::CrLfLines(*world.File("s.png.a80"));
  // The whole file: the header, with the fixed clock's date, then the body.
  const Lines kHeader = {";spriteset: s", ";auto created 2024/02/29 23:59:58"};
  EXPECT_EQ(Lines(result.lines.begin(), result.lines.begin() + 2), kHeader);
  result.lines.erase(result.lines.begin(), result.lines.begin() + 2);
  return result;
}

const Lines kHighAndLength = {"/HIGH", "/LENGTH"};

// A sheet with alpha is stored with four bytes a pixel, one without with
// three: the same pixels give the same lines, with and without the trims,
// including a trimmed width that reaches past the sheet's right edge.
TEST(ConvertSprites, SheetsWithAlphaGiveTheSameLines) {
  const int width = 21, height = 35;
  Lines rows;
  unsigned random = 1;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      random = random * 1103515245u + 12345u;
      row += y % 7 == 6 ? (x == 0 ? 'M' : 'Y') : "DLE"[(random >> 16) % 3];
    }
    rows.push_back(row);
  }
  std::vector<testing_util::Colour> pixels = sprites_test::SheetPixels(rows);
  testing_util::MemoryWorld world;
  // One set name for both, so that the labels agree too.
  world.AddFile("rgb/s.png", testing_util::RgbPng(width, height, pixels));
  world.AddFile("alpha/s.png",
                testing_util::EncodePng(
                    testing_util::RgbAlphaLayout(width, height, pixels)));
  for (const Lines& flags : {Lines{}, Lines{"/CUTRIGHT", "/CUTUP", "/ANDOR"}}) {
    SCOPED_TRACE(flags.empty() ? "no flags" : "trimmed, AND-OR");
    for (const char* sheet : {"rgb/s.png", "alpha/s.png"}) {
      Lines parameters = {sheet};
      parameters.insert(parameters.end(), flags.begin(), flags.end());
      ASSERT_EQ(testing_util::RunInMemory(Glyphwright(), parameters, &world)
                    .exitStatus,
                0);
    }
    Lines from_rgb = testing_util::BodyLines(*world.File("rgb/s.png.a80"));
    EXPECT_GE(from_rgb.size(), 5u * 7);
    EXPECT_EQ(testing_util::BodyLines(*world.File("alpha/s.png.a80")),
              from_rgb);
  }
}

TEST(ConvertSprites, SpriteOfHeightZeroKeepsItsLabelAndCounts) {
  Converted c =
      Convert({"MEEEEEEEEEEEEEEE", "MEEEEEEEEEEEEEEE", "EEEEEEEEEEEEEEED"},
              kHighAndLength);
  EXPECT_EQ(c.exitStatus, 0);
  EXPECT_EQ(c.console, "0x16\n0x16\n1x16\n");
  EXPECT_EQ(c.lines, (Lines{"s_000", "\tdb\t0\t;high", "\tdb\t2\t;len",  //
                            "s_001", "\tdb\t0\t;high", "\tdb\t2\t;len",  //
                            "s_002", "\tdb\t1\t;high", "\tdb\t2\t;len",
                            "\tdb\t#00,#00,#80,#01"}));
  c = Convert({"MEEEEEEEEEEEEEEE"}, {"/HIGH", "/LENGTH", "/CUTRIGHT"});
  EXPECT_EQ(c.console, "0x8\n");
  EXPECT_EQ(c.lines, (Lines{"s_000", "\tdb\t0\t;high", "\tdb\t1\t;len"}));
}

TEST(ConvertSprites, SizeLineShowsTheHeightBeforeTheTopTrim) {
  Lines rows(16, "EEEEEEEE");
  rows[3] = "DEEEEEEE";
  Converted c = Convert(rows, {"/HIGH", "/LENGTH", "/CUTUP"});
  EXPECT_EQ(c.console, "16x8\n");
  ASSERT_EQ(c.lines.size(), 3u + 13u);
  EXPECT_EQ(c.lines[1], "\tdb\t13\t;high");
  EXPECT_EQ(c.lines[3], "\tdb\t#01,#80");
  EXPECT_EQ(c.lines[15], "\tdb\t#00,#00");
}

TEST(ConvertSprites, WidthNotAMultipleOf8) {
  // Without the right trim the last width % 8 columns are never encoded,
  // so their yellow stops nothing.
  Converted c = Convert({"DDDDDY", "LLLLLY"}, kHighAndLength);
  EXPECT_EQ(c.exitStatus, 0);
  EXPECT_EQ(c.console, "2x6\n");
  EXPECT_EQ(c.lines, (Lines{"s_000", "\tdb\t2\t;high", "\tdb\t0\t;len",
                            "\tdb\t", "\tdb\t"}));

  c = Convert({"DEEEEEEEEEEEEEELYYYY", "EEEEEEEEEEEEEEEEYYYY"}, kHighAndLength);
  EXPECT_EQ(c.exitStatus, 0);
  EXPECT_EQ(c.console, "2x20\n");
  EXPECT_EQ(c.lines, (Lines{"s_000", "\tdb\t2\t;high", "\tdb\t2\t;len",
                            "\tdb\t#01,#80,#80,#00", "\tdb\t#00,#00,#00,#00"}));

  // With it the sprite's width passes the sheet's edge; the columns beyond
  // count as empty.
  c = Convert({"DDDDDL", "EEEEEE"}, {"/HIGH", "/LENGTH", "/CUTRIGHT"});
  EXPECT_EQ(c.console, "2x8\n");
  EXPECT_EQ(c.lines, (Lines{"s_000", "\tdb\t2\t;high", "\tdb\t1\t;len",
                            "\tdb\t#3F,#F8", "\tdb\t#00,#00"}));
}

TEST(ConvertSprites, WrongColourDropsTheRowBeingBuilt) {
  Converted c = Convert({"DEEEEEEEEEEEEEEE", "EEEEEEEEEEYEEEEE",
                         "MEEEEEEEEEEEEEEE", "EEEEEEEEEEEEEEEE"},
                        {});
  EXPECT_EQ(c.exitStatus, 1);
  EXPECT_EQ(c.console, "2x16\nwrong color FFFF at 10,1\n");
  EXPECT_EQ(c.unreadInput, "after\n");  // waited for one Enter
  EXPECT_EQ(c.lines, (Lines{"s_000", "\tdb\t#01,#80,#00,#00"}));
}

TEST(ConvertSprites, MarkerRowIsNeverEncoded) {
  Converted c = Convert({"MYYYYYYY", "DYYYYYYY"}, {});
  EXPECT_EQ(c.exitStatus, 1);
  EXPECT_EQ(c.console, "0x8\n1x8\nwrong color FFFF at 1,1\n");
  EXPECT_EQ(c.lines, (Lines{"s_000", "s_001"}));
}

TEST(ConvertSprites, ImageThatFailedToLoadWritesNoBlock) {
  testing_util::MemoryWorld world;
  testing_util::MemoryRun run = testing_util::RunInMemory(
      Glyphwright(), {"gone.png", "/CUTRIGHT", "/CUTUP"}, &world);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console,
            "Loading file gone.png\nImage could not be loaded: gone.png "
            "(no such file)\n");
  EXPECT_EQ(*world.File("gone.png.a80"),
            ";spriteset: gone\r\n;auto created 2024/02/29 23:59:58\r\n");
}

}  // namespace
}  // namespace sprites
