// The example sheets in examples/: drawn by make_tile_examples, and
// converted by cellhew into the committed expected include files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/image_loader.h"
#include "common/platform.h"
#include "program_tests/programs.h"
#include "testing/test_util.h"

namespace program_tests {
namespace {

using testing_util::CrLfLines;
using testing_util::ReadFile;
using testing_util::RunProcess;
using testing_util::TempDir;

// The two sheets both tests walk. Each name is a PNG in examples/ and also the stem of its
// committed ".inc.expected" file.
const char* const kSheets[] = {"dungeon.tiles.png", "hud.tiles.png"};

// Builds the path from the SOURCE_DIR macro, so the committed files are read from the source tree,
// not the build tree.
std::string Example(const std::string& name) {
  return std::string(SOURCE_DIR) + "/examples/" + name;
}

TEST(TileExamples, CommittedSheetsAreTheDrawnOnes) {
  TempDir dir;
  // make_tile_examples gets the temporary folder as its only argument and must exit 0. The freshly
  // drawn sheets are then read from that folder under the same names.
  ASSERT_EQ(RunProcess(MAKE_TILE_EXAMPLES_PATH, {dir.path()}).exitStatus, 0);
  for (const char* name : kSheets) {
    SCOPED_TRACE(name);
    common::Image drawn, committed;
    ASSERT_EQ(common::LoadImage(common::SystemWorld(), dir.File(name), &drawn),
              common::Status::kOk);
    ASSERT_EQ(
        common::LoadImage(common::SystemWorld(), Example(name), &committed),
        common::Status::kOk);
    // Sizes are asserted first, so the pixel loop can index the committed image within the drawn
    // image's bounds.
    ASSERT_EQ(drawn.width(), committed.width());
    ASSERT_EQ(drawn.height(), committed.height());
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        // Stops at the first pixel that differs and reports its x,y.
        ASSERT_EQ(drawn.PixelColour(x, y), committed.PixelColour(x, y))
            << x << "," << y;
      }
    }
  }
}

TEST(TileExamples, ConvertToTheExpectedIncludeFiles) {
  TempDir dir;
  for (const char* name : kSheets) {
    SCOPED_TRACE(name);
    std::string sheet = dir.File(name);
    // Converts a copy, so the ".inc" that cellhew writes beside its input lands in the temporary
    // folder and not in examples/.
    testing_util::WriteFile(sheet, ReadFile(Example(name)));
    testing_util::ProcessResult run = RunProcess(CellhewPath(), {sheet});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "Loading file " + sheet + "\n");
    std::vector<std::string> lines = CrLfLines(ReadFile(sheet + ".inc"));
    std::vector<std::string> expected =
        CrLfLines(ReadFile(Example(name) + ".inc.expected"));
    // More than two lines are needed: a header, the creation line at index 1 and at least one body
    // line.
    ASSERT_GT(expected.size(), 2u);
    ASSERT_EQ(lines.size(), expected.size());
    // The creation line differs on every run, so only its form is checked. It is then overwritten
    // with the expected one, which lets the whole file be compared in one step.
    EXPECT_TRUE(testing_util::IsCreationLine(lines[1])) << lines[1];
    lines[1] = expected[1];
    EXPECT_EQ(lines, expected);
  }
}

}  // namespace
}  // namespace program_tests
