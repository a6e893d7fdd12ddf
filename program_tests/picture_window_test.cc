// The picture window in a real X server, run by its test driver; what is
// checked is in testing/picture_window_checks.h. Skipped where DISPLAY is
// unset; the test command starts Xvfb.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "program_tests/programs.h"
#include "testing/picture_window_checks.h"
#include "testing/test_util.h"

namespace program_tests {
namespace {

class PictureWindowTest : public testing_util::PictureWindowFixture {
 protected:
  std::unique_ptr<testing_util::RunningProcess> StartDriver(
      const std::vector<std::string>& parameters) override {
    // A sanitized driver frees memory at once, so that its resident size
    // shows what it keeps.
    std::vector<std::string> args =
        WindowRun(PICTURE_WINDOW_DRIVER, parameters);
    args.insert(args.begin(), "ASAN_OPTIONS=quarantine_size_mb=0");
    return std::make_unique<testing_util::RunningProcess>("/usr/bin/env", args);
  }
};

TEST_F(PictureWindowTest, OpensAtTheFittingZoomAndShowsNewPictures) {
  CheckOpensAtTheFittingZoomAndShowsNewPictures("picture-window.png");
}

TEST_F(PictureWindowTest, KeysAndTheWheelZoom) { CheckKeysAndTheWheelZoom(); }

TEST_F(PictureWindowTest, PointingAtAFrameShowsItsLine) {
  CheckPointingAtAFrameShowsItsLine();
}

TEST_F(PictureWindowTest, TheButtonTheKeyRAndTheBoxCallBack) {
  CheckTheButtonTheKeyRAndTheBoxCallBack();
}

TEST_F(PictureWindowTest, ClosingEndsWithZero) { CheckClosingEndsWithZero(); }

// A thousand pictures leave the driver's memory where ten left it.
TEST_F(PictureWindowTest, MemoryStaysFlatOverAThousandPictures) {
  CheckMemoryStaysFlatOverAThousandPictures();
}

TEST(PictureWindowWithoutDisplay, SaysWhy) {
  std::vector<std::string> args = WindowRun(PICTURE_WINDOW_DRIVER);
  args.insert(args.begin(), {"-u", "DISPLAY"});
  testing_util::ProcessResult run =
      testing_util::RunProcess("/usr/bin/env", args);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "cannot show: no display is set\n");
}

TEST_F(PictureWindowTest, AWatchedFileShowsEverySave) {
  CheckAWatchedFileShowsEverySave();
}

TEST_F(PictureWindowTest, TheWindowFollowsTheDropWindow) {
  CheckTheWindowFollowsTheDropWindow();
}

}  // namespace
}  // namespace program_tests
