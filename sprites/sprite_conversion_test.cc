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
