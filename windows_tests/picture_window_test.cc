// The Win32 picture window under wine in a real X server, run by the
// Windows build of its test driver, which WINDOWS_PICTURE_WINDOW_DRIVER
// names; what is checked is in testing/picture_window_checks.h. Skipped
// where DISPLAY is unset; scripts/build-windows runs them under Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "testing/picture_window_checks.h"
#include "testing/test_util.h"
#include "windows_tests/windows_programs.h"

namespace windows_tests {
namespace {

class WinePictureWindow : public testing_util::PictureWindowFixture {
 protected:
  std::unique_ptr<testing_util::RunningProcess> StartDriver(
      const std::vector<std::string>& parameters) override {
    const char* driver = std::getenv("WINDOWS_PICTURE_WINDOW_DRIVER");
    EXPECT_TRUE(driver != nullptr && *driver != '\0')
        << "WINDOWS_PICTURE_WINDOW_DRIVER names no driver";
    return std::make_unique<testing_util::RunningProcess>(
        WINE_PATH, UnderWine(driver != nullptr ? driver : "", parameters));
  }
  std::string DriverPath(const std::string& path) override {
    return WindowsPath(path);
  }
};

TEST_F(WinePictureWindow, OpensAtTheFittingZoomAndShowsNewPictures) {
  CheckOpensAtTheFittingZoomAndShowsNewPictures("picture-window-win32.png");
}

TEST_F(WinePictureWindow, KeysAndTheWheelZoom) { CheckKeysAndTheWheelZoom(); }

TEST_F(WinePictureWindow, PointingAtAFrameShowsItsLine) {
  CheckPointingAtAFrameShowsItsLine();
}

TEST_F(WinePictureWindow, TheButtonTheKeyRAndTheBoxCallBack) {
  CheckTheButtonTheKeyRAndTheBoxCallBack();
}

TEST_F(WinePictureWindow, ClosingEndsWithZero) { CheckClosingEndsWithZero(); }

TEST_F(WinePictureWindow, MemoryStaysFlatOverAThousandPictures) {
  CheckMemoryStaysFlatOverAThousandPictures();
}

TEST_F(WinePictureWindow, AWatchedFileShowsEverySave) {
  CheckAWatchedFileShowsEverySave();
}

TEST_F(WinePictureWindow, TheWindowFollowsTheDropWindow) {
  CheckTheWindowFollowsTheDropWindow();
}

}  // namespace
}  // namespace windows_tests
