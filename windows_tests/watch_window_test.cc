// sheetcheck.exe --watch under wine in a real X server: the Win32 picture
// window fed by the Windows file watch; what is checked is in
// testing/watch_window_checks.h. Skipped where DISPLAY is unset;
// scripts/build-windows runs them under Xvfb.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace windows_tests
