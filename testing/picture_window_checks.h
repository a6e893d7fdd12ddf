// What both platforms' picture window tests check, on the window their
// test driver (testing/picture_window_driver.cc) shows in the X server
// DISPLAY names: the zoom that fits the screen, new pictures handed over
// while it is up, zooming by key and wheel, the frame under the pointer in
// the status line, the button, the key R and the box, closing, memory over
// a thousand pictures, and a watched file's saves of every kind. Skipped where
// DISPLAY is unset.
#ifndef TESTING_PICTURE_WINDOW_CHECKS_H_
#define TESTING_PICTURE_WINDOW_CHECKS_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/test_util.h"
#include "testing/x_session.h"

namespace testing_util {

class PictureWindowFixture : public ::testing::Test {
 protected:
  // Starts the driver and waits for its window with the first picture.
  void SetUp() override;
  // Closes the window, if a check left it open, and expects status 0.
  void TearDown() override;

  // The driver, started with the parameters.
  virtual std::unique_ptr<RunningProcess> StartDriver(
      const std::vector<std::string>& parameters) = 0;
  // The path as the driver names the file at path.
  virtual std::string DriverPath(const std::string& path) { return path; }

  // shot_name: the name KeepShot keeps the first picture's shot under.
  void CheckOpensAtTheFittingZoomAndShowsNewPictures(
      const std::string& shot_name);
  void CheckKeysAndTheWheelZoom();
  void CheckPointingAtAFrameShowsItsLine();
  void CheckTheButtonTheKeyRAndTheBoxCallBack();
  void CheckClosingEndsWithZero();
  void CheckMemoryStaysFlatOverAThousandPictures();
  void CheckAWatchedFileShowsEverySave();
  // In a driver of its own: the picture window opens after the drop window
  // closes, in one process.
  void CheckTheWindowFollowsTheDropWindow();

 private:
  void Command(const std::string& line);
  // True once the driver has said line (with its line end) times times.
  bool Said(const std::string& line, int times = 1);
  bool ShowsPicture(int number, int zoom);
  bool ZoomIs(int zoom);

  XSession x_;
  int zoom_ = 1;
  std::unique_ptr<RunningProcess> driver_;
  Window window_ = 0;
};

}  // namespace testing_util

#endif  // TESTING_PICTURE_WINDOW_CHECKS_H_
