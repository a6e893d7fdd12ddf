// The picture window in a real X server, run by its test driver: the zoom
// that fits the screen, new pictures handed over while it is up, the keys
// and the wheel that zoom, the frame under the pointer in the status line,
// the button, the key R and the box, closing, and memory over a thousand
// pictures. Skipped where DISPLAY is unset; the test command starts Xvfb.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "program_tests/programs.h"
#include "testing/driver_pictures.h"
#include "testing/drop_checks.h"
#include "testing/test_util.h"
#include "testing/x_session.h"

namespace program_tests {
namespace {

using testing_util::ColourFrom;
using testing_util::DriverTitle;
using testing_util::kDriverFrames;
using testing_util::kDriverHeight;
using testing_util::kDriverWidth;
using testing_util::RunningProcess;
using testing_util::WindowShot;
using testing_util::XSession;

constexpr int kBarsHeight = 52;  // the button and box, the status line
constexpr int kStatusHeight = 22;

common::Colour DriverColour(int number, int x, int y) {
  unsigned char rgb[3];
  testing_util::DriverPixel(number, x, y, rgb);
  return ColourFrom(rgb[0], rgb[1], rgb[2]);
}

// Pixels of one colour in a row through (x, y): the zoom, away from the
// picture's edges.
int RunAt(const WindowShot& shot, int x, int y) {
  const common::Colour colour = shot.At(x, y);
  int left = x, right = x;
  while (left > 0 && shot.At(left - 1, y) == colour) --left;
  while (right + 1 < shot.width && shot.At(right + 1, y) == colour) ++right;
  return right - left + 1;
}

std::vector<common::Colour> StatusPixels(const WindowShot& shot) {
  return std::vector<common::Colour>(
      shot.pixels.end() - static_cast<ptrdiff_t>(kStatusHeight) * shot.width,
      shot.pixels.end());
}

bool PollFor(const std::function<bool()>& check) {
  for (int i = 0; i < 250; ++i) {
    if (check()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class PictureWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      GTEST_SKIP() << "DISPLAY is unset; the test command runs these "
                      "under Xvfb";
    }
    ASSERT_TRUE(x_.ok());
    // The zoom that fits the screen, less room for a frame and title.
    zoom_ = std::min((x_.screen_width() - 48) / kDriverWidth,
                     (x_.screen_height() - 48 - kBarsHeight) / kDriverHeight);
    // A sanitized driver frees memory at once, so that its resident size
    // shows what it keeps.
    std::vector<std::string> args = WindowRun(PICTURE_WINDOW_DRIVER);
    args.insert(args.begin(), "ASAN_OPTIONS=quarantine_size_mb=0");
    driver_ = std::make_unique<RunningProcess>("/usr/bin/env", args);
    ASSERT_TRUE(driver_->WaitForOutput("opened\n"));
    window_ = x_.WaitForWindow(DriverTitle(1));
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(ShowsPicture(1, zoom_, 0, 0));
  }

  void TearDown() override {
    if (window_ != 0) {
      x_.SendDeleteWindow(window_);
      EXPECT_EQ(driver_->Wait(), 0);
    }
  }

  void Command(const std::string& line) {
    ASSERT_TRUE(driver_->Send(line + "\n"));
  }

  // True once the shot shows picture number at zoom with its top-left
  // corner at the window's (left, top).
  bool ShowsPicture(int number, int zoom, int left, int top) {
    return PollFor([&] {
      WindowShot shot = x_.Shot(window_);
      return shot.width > left + zoom / 2 && shot.height > top + zoom / 2 &&
             shot.At(left + zoom / 2, top + zoom / 2) ==
                 DriverColour(number, 0, 0) &&
             RunAt(shot, left + zoom / 2, top + zoom / 2) == zoom;
    });
  }

  // True once the zoom at the picture area's middle is zoom.
  bool ZoomIs(int zoom) {
    return PollFor([&] {
      WindowShot shot = x_.Shot(window_);
      return RunAt(shot, shot.width / 2, (shot.height - kBarsHeight) / 2) ==
             zoom;
    });
  }

  XSession x_;
  int zoom_ = 1;
  std::unique_ptr<RunningProcess> driver_;
  Window window_ = 0;
};

TEST_F(PictureWindowTest, OpensAtTheZoomThatFitsAndShowsEachNewPicture) {
  WindowShot shot = x_.Shot(window_);
  ASSERT_EQ(shot.width, kDriverWidth * zoom_);
  ASSERT_EQ(shot.height, kDriverHeight * zoom_ + kBarsHeight);
  for (int y = 0; y < kDriverHeight; ++y) {
    for (int x = 0; x < kDriverWidth; ++x) {
      ASSERT_EQ(shot.At(x * zoom_ + zoom_ / 2, y * zoom_ + zoom_ / 2),
                DriverColour(1, x, y))
          << x << ", " << y;
    }
  }
  testing_util::KeepShot(shot, "picture-window.png");
  // A picture of the same size keeps the zoom; the title follows.
  Command("show 2");
  EXPECT_EQ(x_.WaitForWindow(DriverTitle(2), 5000), window_);
  EXPECT_TRUE(ShowsPicture(2, zoom_, 0, 0));
  // One of another size is fitted to the window as it is.
  Command("show 3 128 96");
  const int fitted =
      std::min(shot.width / 128, (shot.height - kBarsHeight) / 96);
  EXPECT_TRUE(ShowsPicture(3, fitted, 0, 0));
  EXPECT_EQ(x_.Shot(window_).width, shot.width);
}

TEST_F(PictureWindowTest, KeysAndTheWheelZoom) {
  WindowShot shot = x_.Shot(window_);
  x_.MovePointer(window_, shot.width / 2, (shot.height - kBarsHeight) / 2);
  x_.Press(XK_minus);
  EXPECT_TRUE(ShowsPicture(1, zoom_ - 1, 0, 0));
  x_.Press(XK_0);
  EXPECT_TRUE(ShowsPicture(1, zoom_, 0, 0));
  x_.Press(XK_plus, true);
  EXPECT_TRUE(ZoomIs(zoom_ + 1));
  x_.Wheel(window_, shot.width / 2, (shot.height - kBarsHeight) / 2, false);
  EXPECT_TRUE(ZoomIs(zoom_));
  x_.Wheel(window_, shot.width / 2, (shot.height - kBarsHeight) / 2, true);
  x_.Wheel(window_, shot.width / 2, (shot.height - kBarsHeight) / 2, true);
  EXPECT_TRUE(ZoomIs(zoom_ + 2));
}

TEST_F(PictureWindowTest, PointingAtAFrameShowsItsLine) {
  const auto centre = [this](const testing_util::DriverFrame& frame, int* x,
                             int* y) {
    *x = (frame.x * 2 + frame.width) * zoom_ / 2;
    *y = (frame.y * 2 + frame.height) * zoom_ / 2;
  };
  x_.MovePointer(window_, zoom_ / 2, zoom_ / 2);
  std::vector<common::Colour> outside;
  ASSERT_TRUE(PollFor([&] {
    outside = StatusPixels(x_.Shot(window_));
    return std::count(outside.begin(), outside.end(), outside[0]) <
           static_cast<ptrdiff_t>(outside.size());  // the status text
  }));
  std::vector<std::vector<common::Colour>> lines;
  for (const auto& frame : kDriverFrames) {
    SCOPED_TRACE(frame.line);
    int x, y;
    centre(frame, &x, &y);
    x_.MovePointer(window_, x, y);
    std::vector<common::Colour> line;
    EXPECT_TRUE(PollFor([&] {
      line = StatusPixels(x_.Shot(window_));
      return line != outside &&
             std::find(lines.begin(), lines.end(), line) == lines.end();
    }));
    lines.push_back(line);
  }
  // Away from the frames the status line is back.
  x_.MovePointer(window_, zoom_ / 2, zoom_ / 2);
  EXPECT_TRUE(
      PollFor([&] { return StatusPixels(x_.Shot(window_)) == outside; }));
  // A new status line is shown where the pointer is over no frame.
  Command("status waiting for the file to be whole");
  EXPECT_TRUE(PollFor([&] {
    std::vector<common::Colour> now = StatusPixels(x_.Shot(window_));
    return now != outside &&
           std::find(lines.begin(), lines.end(), now) == lines.end();
  }));
}

TEST_F(PictureWindowTest, TheButtonTheKeyRAndTheBoxCallBack) {
  const int bar = kDriverHeight * zoom_;
  x_.Click(window_, 60, bar + 15);
  EXPECT_TRUE(driver_->WaitForOutput("opened\npressed\n"));
  x_.MovePointer(window_, 100, 100);
  x_.Press(XK_r);
  EXPECT_TRUE(driver_->WaitForOutput("pressed\npressed\n"));
  x_.Press(XK_r, true);
  EXPECT_TRUE(driver_->WaitForOutput("pressed\npressed\npressed\n"));
  x_.Click(window_, 145, bar + 15);
  EXPECT_TRUE(driver_->WaitForOutput("ticked 1\n"));
  x_.Click(window_, 145, bar + 15);
  EXPECT_TRUE(driver_->WaitForOutput("ticked 1\nticked 0\n"));
}

TEST_F(PictureWindowTest, ClosingEndsWithZero) {
  x_.SendDeleteWindow(window_);
  EXPECT_EQ(driver_->Wait(), 0);
  EXPECT_EQ(driver_->out().substr(driver_->out().size() - 8), "closing\n");
  EXPECT_TRUE(x_.WaitForNoWindow(DriverTitle(1)));
  window_ = 0;
}

// A thousand pictures leave the driver's memory where ten left it.
TEST_F(PictureWindowTest, MemoryStaysFlatOverAThousandPictures) {
  Command("many 1000");
  ASSERT_TRUE(driver_->WaitForOutput("resident after 1000: ", 120000));
  ASSERT_TRUE(driver_->WaitForOutput("\n", 1000));
  const std::string& out = driver_->out();
  const long after_ten =
      std::atol(out.c_str() + out.find("resident after 10: ") + 19);
  const long after_all =
      std::atol(out.c_str() + out.find("resident after 1000: ") + 21);
  EXPECT_GT(after_ten, 0);
  EXPECT_LE(after_all - after_ten, 4096) << out;
}

TEST(PictureWindowWithoutDisplay, SaysWhy) {
  std::vector<std::string> args = WindowRun(PICTURE_WINDOW_DRIVER);
  args.insert(args.begin(), {"-u", "DISPLAY"});
  testing_util::ProcessResult run =
      testing_util::RunProcess("/usr/bin/env", args);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "cannot show: no display is set\n");
}

}  // namespace
}  // namespace program_tests
