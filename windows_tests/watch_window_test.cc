// sheetcheck.exe --watch under wine: the Win32 picture window fed by the
// Windows file watch, in a real X server (what is checked is in
// testing/watch_window_checks.h; skipped where DISPLAY is unset,
// scripts/build-windows runs them under Xvfb); the watch in the console
// where no window can be made; a folder that is not there.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/ball_sheet.h"
#include "testing/test_util.h"
#include "testing/watch_window_checks.h"
#include "windows_tests/windows_programs.h"

namespace windows_tests {
namespace {

class WineWatchWindow : public testing_util::WatchWindowFixture {
 protected:
  std::unique_ptr<testing_util::RunningProcess> StartSheetcheck(
      const std::vector<std::string>& parameters) override {
    return std::make_unique<testing_util::RunningProcess>(
        WINE_PATH, UnderWine(Sheetcheck().windows, parameters));
  }
  std::string ConvertedByCellhew(const std::string& path) override {
    const testing_util::ProcessResult run =
        RunWindows(Cellhew().windows, {WindowsPath(path)});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    return testing_util::ReadFile(path + ".inc");
  }
  std::string ProgramPath(const std::string& path) override {
    return WindowsPath(path);
  }
};

TEST_F(WineWatchWindow, ShowsTheBadCellAndFollowsEverySave) {
  CheckShowsTheBadCellAndFollowsEverySave("sheetcheck-watch-win32.png");
}

TEST_F(WineWatchWindow, PointingAtTheFrameShowsItsLine) {
  CheckPointingAtTheFrameShowsItsLine();
}

TEST_F(WineWatchWindow, TheKeyRWritesTheRepairedSheet) {
  CheckTheKeyRWritesTheRepairedSheet();
}

TEST_F(WineWatchWindow, TheConvertBoxWritesTheConvertersOutput) {
  CheckTheConvertBoxWritesTheConvertersOutput();
}

TEST_F(WineWatchWindow, TheTitleNamesAnySheet) { CheckTheTitleNamesAnySheet(); }

// Without a display wine can make no window: the watch goes on in the
// console, the summary of every save and a save that cannot be loaded once
// it has stayed so, with the Windows file watch behind it.
TEST(WineWatch, WithoutADisplayReportsEverySaveInTheConsole) {
  testing_util::TempDir dir;
  const std::string sheet = dir.File("ball.tiles.png");
  const std::string ball = testing_util::RgbPng(
      testing_util::kBallSheetWidth, testing_util::kBallSheetHeight,
      testing_util::BallSheetPixels());
  testing_util::WriteFile(sheet, ball);
  std::vector<std::string> parameters{"-u", "DISPLAY", WINE_PATH};
  for (const std::string& p : UnderWine(
           Sheetcheck().windows, {"tiles", WindowsPath(sheet), "--watch"})) {
    parameters.push_back(p);
  }
  testing_util::RunningProcess program("/usr/bin/env", parameters);
  const std::string summary =
      WindowsPath(sheet) + ": 14 errors, 0 warnings\r\n";
  ASSERT_TRUE(program.WaitForOutput(summary, 60000)) << program.err();
  EXPECT_NE(program.err().find("Watching in the terminal, no window"),
            std::string::npos)
      << program.err();
  testing_util::WriteFile(sheet, "not a sheet");
  const std::string not_loaded =
      "Image could not be loaded: " + WindowsPath(sheet) +
      " (not a PNG file)\r\n";
  ASSERT_TRUE(program.WaitForOutput(not_loaded));
  testing_util::WriteFile(sheet + ".tmp", ball);
  std::filesystem::rename(sheet + ".tmp", sheet);
  ASSERT_TRUE(program.WaitForOutput(not_loaded + summary));
  EXPECT_EQ(program.out(), summary + not_loaded + summary);
  program.Signal(SIGKILL);
  program.Wait();
}

// A sheet whose folder is not there ends the watch with 1 and a line that
// says why, before any window.
TEST(WineWatch, AMissingFolderCannotBeWatched) {
  testing_util::TempDir dir;
  const std::string sheet = WindowsPath(dir.File("missing/ball.tiles.png"));
  const testing_util::ProcessResult run =
      RunWindows(Sheetcheck().windows, {"tiles", sheet, "--watch"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Sheet cannot be watched: " + sheet +
                         " (no such file or directory)\r\n");
}

}  // namespace
}  // namespace windows_tests
