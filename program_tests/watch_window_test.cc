// sheetcheck --watch: its window in a real X server (what is checked is in
// testing/watch_window_checks.h), and the watch in the terminal alone.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "program_tests/programs.h"
#include "testing/ball_sheet.h"
#include "testing/test_util.h"
#include "testing/watch_window_checks.h"

namespace program_tests {
namespace {

class WatchWindowTest : public testing_util::WatchWindowFixture {
 protected:
  std::unique_ptr<testing_util::RunningProcess> StartSheetcheck(
      const std::vector<std::string>& parameters) override {
    return std::make_unique<testing_util::RunningProcess>(
        "/usr/bin/env", WindowRun(SheetcheckPath(), parameters));
  }
  std::string ConvertedByCellhew(const std::string& path) override {
    const testing_util::ProcessResult run =
        testing_util::RunProcess(CellhewPath(), {path});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    return testing_util::ReadFile(path + ".inc");
  }
};

TEST_F(WatchWindowTest, ShowsTheBadCellAndFollowsEverySave) {
  CheckShowsTheBadCellAndFollowsEverySave("sheetcheck-watch.png");
}

TEST_F(WatchWindowTest, PointingAtTheFrameShowsItsLine) {
  CheckPointingAtTheFrameShowsItsLine();
}

TEST_F(WatchWindowTest, TheKeyRWritesTheRepairedSheet) {
  CheckTheKeyRWritesTheRepairedSheet();
}

TEST_F(WatchWindowTest, TheConvertBoxWritesTheConvertersOutput) {
  CheckTheConvertBoxWritesTheConvertersOutput();
}

TEST_F(WatchWindowTest, TheTitleNamesAnySheet) { CheckTheTitleNamesAnySheet(); }

// Without a display: the summary of every save on the console until Ctrl+C,
// which ends the watch with 0; a save that cannot be loaded is reported
// once it has stayed so.
TEST(WatchWithoutDisplay, ReportsEverySaveUntilInterrupted) {
  testing_util::TempDir dir;
  const std::string sheet = dir.File("ball.tiles.png");
  const std::string ball = testing_util::RgbPng(
      testing_util::kBallSheetWidth, testing_util::kBallSheetHeight,
      testing_util::BallSheetPixels());
  testing_util::WriteFile(sheet, ball);
  testing_util::RunningProcess program(
      "/usr/bin/env",
      {"-u", "DISPLAY", SheetcheckPath(), "tiles", sheet, "--watch"});
  const std::string summary = sheet + ": 14 errors, 0 warnings\n";
  ASSERT_TRUE(program.WaitForOutput(summary));
  testing_util::WriteFile(sheet, "not a sheet");
  const std::string not_loaded =
      "Image could not be loaded: " + sheet + " (not a PNG file)\n";
  ASSERT_TRUE(program.WaitForOutput(not_loaded));
  testing_util::WriteFile(sheet + ".tmp", ball);
  std::filesystem::rename(sheet + ".tmp", sheet);
  ASSERT_TRUE(program.WaitForOutput(not_loaded + summary));
  program.Signal(SIGINT);
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(program.out(), summary + not_loaded + summary);
}

// A sheet whose folder is not there, or is a file, cannot be watched: the
// program says so and ends with 1 before any window opens.
TEST(WatchWithoutDisplay, AMissingFolderCannotBeWatched) {
  testing_util::TempDir dir;
  testing_util::WriteFile(dir.File("file"), "");
  const struct {
    std::string sheet;
    std::string reason;
  } cases[] = {
      {dir.File("missing/ball.tiles.png"), "no such file or directory"},
      {dir.File("file/ball.tiles.png"), "not a directory"},
  };
  for (const auto& c : cases) {
    const testing_util::ProcessResult run = testing_util::RunProcess(
        SheetcheckPath(), {"tiles", c.sheet, "--watch"});
    EXPECT_EQ(run.exitStatus, 1) << c.sheet;
    EXPECT_EQ(run.out, "") << c.sheet;
    EXPECT_EQ(run.err,
              "Sheet cannot be watched: " + c.sheet + " (" + c.reason + ")\n");
  }
}

}  // namespace
}  // namespace program_tests
