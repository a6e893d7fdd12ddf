/*
 * Carries out the picture-window fixture's checks against a driver program running under X. SetUp
 * works out the zoom that should fit the screen, starts the driver and waits for its first
 * picture. Each Check method then drives the window with commands on the driver's input, keys,
 * clicks and file changes, and verifies the result by polling window shots or the driver's output.
 * Neighbouring picture pixels differ in colour, so sampling one point per picture pixel and
 * measuring runs of equal colour reveal which picture is shown and at what zoom. window_ is set to
 * 0 once a check has closed the window, so TearDown has nothing left to close.
 */
#include "testing/picture_window_checks.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "testing/driver_pictures.h"
#include "testing/drop_checks.h"
#include "window/picture_view.h"

namespace testing_util {
namespace {

// The colour DriverPixel gives for that picture pixel, as a common::Colour to compare with shots.
common::Colour DriverColour(int number, int x, int y) {
  unsigned char rgb[3];
  testing_util::DriverPixel(number, x, y, rgb);
  return ColourFrom(rgb[0], rgb[1], rgb[2]);
}

// Pixels of one colour in a row through (x, y): the zoom, away from the
// picture's edges.
int RunAt(const WindowShot& shot, int x, int y) {
  const common::Colour colour = shot.At(x, y);
  // Grows left and right while the neighbour has the same colour, within the shot's sides.
  // Neighbouring picture pixels differ (red steps by 2 per x below 128), so the run is one picture
  // pixel's width on screen.
  int left = x, right = x;
  while (left > 0 && shot.At(left - 1, y) == colour) --left;
  while (right + 1 < shot.width && shot.At(right + 1, y) == colour) ++right;
  return right - left + 1;
}

}  // namespace

void PictureWindowFixture::SetUp() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    GTEST_SKIP() << "DISPLAY is unset; the test commands run these under Xvfb";
  }
  ASSERT_TRUE(x_.ok());
  // The zoom that fits the screen, less room for a frame and title.
  zoom_ = std::min(
      (x_.screen_width() - window::kScreenMargin) / kDriverWidth,
      (x_.screen_height() - window::kScreenMargin - window::kBarsHeight) /
          kDriverHeight);
  driver_ = StartDriver({});
  ASSERT_TRUE(Said("opened"));
  window_ = x_.WaitForWindow(DriverTitle(1));
  ASSERT_NE(window_, 0u);
  // The first picture must show at the fitting zoom before any check runs.
  ASSERT_TRUE(ShowsPicture(1, zoom_));
}

void PictureWindowFixture::TearDown() {
  if (window_ != 0) {
    // Closing the window must end the driver with status 0. Checks that close it themselves set
    // window_ to 0 to skip this.
    x_.SendDeleteWindow(window_);
    EXPECT_EQ(driver_->Wait(), 0);
  }
}

void PictureWindowFixture::Command(const std::string& line) {
  ASSERT_TRUE(driver_->Send(line + "\n"));
}

// Counts the times line appears as a whole line of the output, reading new output on each poll,
// for up to 5000 ms.
bool PictureWindowFixture::Said(const std::string& line, int times) {
  return PollUntil(5000, [&] {
    ReadWhatCame(*driver_);
    const std::string& out = driver_->out();
    int count = 0;
    for (size_t at = out.find(line); at != std::string::npos;
         at = out.find(line, at + 1)) {
      const size_t end = at + line.size();
      // A whole line starts the output or follows a newline and is followed by \n or \r. A match
      // at the very end of the output, whose line end has not been read yet, does not count yet.
      const bool whole = (at == 0 || out[at - 1] == '\n') && end < out.size() &&
                         (out[end] == '\n' || out[end] == '\r');
      count += whole;
    }
    return count >= times;
  });
}

// True once the shot shows picture number at zoom with its top-left corner
// at the window's.
bool PictureWindowFixture::ShowsPicture(int number, int zoom) {
  return PollUntil(5000, [&] {
    WindowShot shot = x_.Shot(window_);
    // The point half a zoom in from the corner lies inside picture pixel (0, 0): its colour names
    // the picture, and the run through it equals the zoom. At zoom 6 it samples (3, 3) and expects
    // a run of 6.
    return shot.width > zoom / 2 && shot.height > zoom / 2 &&
           shot.At(zoom / 2, zoom / 2) == DriverColour(number, 0, 0) &&
           RunAt(shot, zoom / 2, zoom / 2) == zoom;
  });
}

// True once the zoom at the picture area's middle is zoom.
bool PictureWindowFixture::ZoomIs(int zoom) {
  return PollUntil(5000, [&] {
    WindowShot shot = x_.Shot(window_);
    // Samples the middle of the picture area above the bars, where the run's length is the zoom.
    return shot.width > 0 &&
           RunAt(shot, shot.width / 2,
                 (shot.height - window::kBarsHeight) / 2) == zoom;
  });
}

void PictureWindowFixture::CheckOpensAtTheFittingZoomAndShowsNewPictures(
    const std::string& shot_name) {
  WindowShot shot = x_.Shot(window_);
  KeepShot(shot, shot_name);
  // The window is sized to the picture at the fitting zoom, with the bars below it.
  ASSERT_EQ(shot.width, kDriverWidth * zoom_);
  ASSERT_EQ(shot.height, kDriverHeight * zoom_ + window::kBarsHeight);
  for (int y = 0; y < kDriverHeight; ++y) {
    for (int x = 0; x < kDriverWidth; ++x) {
      // Samples the centre of every on-screen block: at zoom 4, picture pixel (2, 1) is read at
      // (10, 6).
      ASSERT_EQ(shot.At(x * zoom_ + zoom_ / 2, y * zoom_ + zoom_ / 2),
                DriverColour(1, x, y))
          << x << ", " << y;
    }
  }
  // A picture of the same size keeps the zoom; the title follows.
  Command("show 2");
  EXPECT_EQ(x_.WaitForWindow(DriverTitle(2), 5000), window_);
  EXPECT_TRUE(ShowsPicture(2, zoom_));
  // One of another size is fitted to the window as it is.
  Command("show 3 128 96");
  // The 128 x 96 picture is fitted into the unchanged window: a shot 320 wide with a picture area
  // 240 high gives min(320 / 128, 240 / 96) = 2.
  const int fitted =
      std::min(shot.width / 128, (shot.height - window::kBarsHeight) / 96);
  EXPECT_TRUE(ShowsPicture(3, fitted));
  EXPECT_EQ(x_.Shot(window_).width, shot.width);
}

void PictureWindowFixture::CheckKeysAndTheWheelZoom() {
  WindowShot shot = x_.Shot(window_);
  // The keys and the wheel are used with the pointer in the middle of the picture area.
  x_.MovePointer(window_, shot.width / 2,
                 (shot.height - window::kBarsHeight) / 2);
  x_.Press(XK_minus);
  EXPECT_TRUE(ShowsPicture(1, zoom_ - 1));
  x_.Press(XK_0);
  EXPECT_TRUE(ShowsPicture(1, zoom_));
  x_.Press(XK_plus, XK_Shift_L);
  // From here on the zoom is measured at the middle with ZoomIs, not with ShowsPicture's corner
  // check.
  EXPECT_TRUE(ZoomIs(zoom_ + 1));
  // The wheel's last argument picks the direction: false brings zoom_ + 1 back to zoom_, and true
  // twice takes it to zoom_ + 2.
  x_.Wheel(window_, shot.width / 2, (shot.height - window::kBarsHeight) / 2,
           false);
  EXPECT_TRUE(ZoomIs(zoom_));
  x_.Wheel(window_, shot.width / 2, (shot.height - window::kBarsHeight) / 2,
           true);
  x_.Wheel(window_, shot.width / 2, (shot.height - window::kBarsHeight) / 2,
           true);
  EXPECT_TRUE(ZoomIs(zoom_ + 2));
}

void PictureWindowFixture::CheckPointingAtAFrameShowsItsLine() {
  // A frame's centre on screen, computed with one division: the frame at (8, 16), 8 x 8, at zoom 3
  // gives x = (16 + 8) * 3 / 2 = 36 and y = (32 + 8) * 3 / 2 = 60.
  const auto centre = [this](const DriverFrame& frame, int* x, int* y) {
    *x = (frame.x * 2 + frame.width) * zoom_ / 2;
    *y = (frame.y * 2 + frame.height) * zoom_ / 2;
  };
  x_.MovePointer(window_, zoom_ / 2, zoom_ / 2);
  std::vector<common::Colour> outside;
  // Waits until the status line holds text, seen as pixels that are not all the colour of its
  // first one; that line is the baseline for a pointer over no frame.
  ASSERT_TRUE(PollUntil(5000, [&] {
    outside = StatusLinePixels(x_.Shot(window_));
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
    EXPECT_TRUE(PollUntil(5000, [&] {
      line = StatusLinePixels(x_.Shot(window_));
      // Each frame must show a line that differs from the baseline and from every earlier frame's,
      // so two frames showing the same pixels fail.
      return line != outside &&
             std::find(lines.begin(), lines.end(), line) == lines.end();
    }));
    lines.push_back(line);
  }
  // Away from the frames the status line is back.
  x_.MovePointer(window_, zoom_ / 2, zoom_ / 2);
  EXPECT_TRUE(PollUntil(
      5000, [&] { return StatusLinePixels(x_.Shot(window_)) == outside; }));
  // A new status line is shown where the pointer is over no frame.
  Command("status waiting for the file to be whole");
  // The new text must differ from both the baseline and every frame's line.
  EXPECT_TRUE(PollUntil(5000, [&] {
    std::vector<common::Colour> now = StatusLinePixels(x_.Shot(window_));
    return now != outside &&
           std::find(lines.begin(), lines.end(), now) == lines.end();
  }));
}

void PictureWindowFixture::CheckTheButtonTheKeyRAndTheBoxCallBack() {
  // The bar starts just below the picture; the button and the box are clicked 15 pixels down into
  // it, at fixed x positions.
  const int bar = kDriverHeight * zoom_;
  x_.Click(window_, 60, bar + 15);
  EXPECT_TRUE(Said("pressed"));
  x_.MovePointer(window_, 100, 100);
  x_.Press(XK_r);
  // Said counts whole-line matches in all output so far, so each press must raise the total: r and
  // Shift+r each act as the button.
  EXPECT_TRUE(Said("pressed", 2));
  x_.Press(XK_r, XK_Shift_L);
  EXPECT_TRUE(Said("pressed", 3));
  x_.Click(window_, 145, bar + 15);
  // The box toggles: the first click ticks it and the second unticks it.
  EXPECT_TRUE(Said("ticked 1"));
  x_.Click(window_, 145, bar + 15);
  EXPECT_TRUE(Said("ticked 0"));
}

void PictureWindowFixture::CheckClosingEndsWithZero() {
  x_.SendDeleteWindow(window_);
  EXPECT_EQ(driver_->Wait(), 0);
  EXPECT_TRUE(Said("closing"));
  EXPECT_TRUE(x_.WaitForNoWindow(DriverTitle(1)));
  // The window is already gone, so TearDown skips closing it.
  window_ = 0;
}

void PictureWindowFixture::CheckMemoryStaysFlatOverAThousandPictures() {
  Command("many 1000");
  // Allows up to 120 seconds for the thousand pictures.
  ASSERT_TRUE(driver_->WaitForOutput("resident after 1000: ", 120000));
  // Waits for the last line to be complete, so that atol reads the whole number.
  ASSERT_TRUE(PollUntil(5000, [&] {
    ReadWhatCame(*driver_);
    return driver_->out().back() == '\n';
  }));
  const std::string& out = driver_->out();
  // 19 and 21 are the lengths of the two labels, so atol starts at the number.
  const long after_ten =
      std::atol(out.c_str() + out.find("resident after 10: ") + 19);
  const long after_all =
      std::atol(out.c_str() + out.find("resident after 1000: ") + 21);
  EXPECT_GT(after_ten, 0);
  // The growth from the tenth picture to the thousandth must stay within 4096, in the unit the
  // driver prints.
  EXPECT_LE(after_all - after_ten, 4096) << out;
}

// Saves of every kind show in the window, none of them as damaged; a file
// gone for good is damaged, and shows again once it is whole.
void PictureWindowFixture::CheckAWatchedFileShowsEverySave() {
  TempDir dir;
  const std::string sheet = dir.File("sheet.txt");
  const auto shows = [this](int number) {
    return x_.WaitForWindow(DriverTitle(number), 10000) == window_;
  };
  // The watched file holds just the number of the picture to show, with a final newline.
  WriteFile(sheet, "2\n");
  Command("watch " + DriverPath(sheet));
  EXPECT_TRUE(shows(2));
  WriteFile(sheet, "3\n");
  EXPECT_TRUE(shows(3)) << "rewritten in place";
  WriteFile(dir.File("sheet.txt.tmp"), "4\n");
  std::filesystem::rename(dir.File("sheet.txt.tmp"), sheet);
  EXPECT_TRUE(shows(4)) << "renamed over";
  WriteFile(sheet, "5");
  // The pause lets the driver see the unfinished file before the rest arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  WriteFile(sheet, "5\n");
  EXPECT_TRUE(shows(5)) << "a partial write, then the rest";
  std::filesystem::remove(sheet);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  WriteFile(sheet, "6\n");
  EXPECT_TRUE(shows(6)) << "deleted and written anew";
  ASSERT_TRUE(Said("checked 6"));
  // Only the modification time changes; it must bring a second "checked 6".
  std::filesystem::last_write_time(
      sheet, std::filesystem::file_time_type::clock::now());
  EXPECT_TRUE(Said("checked 6", 2)) << "touched";
  // Twenty writes back to back; only the final content has to appear.
  for (int i = 7; i <= 26; ++i) WriteFile(sheet, std::to_string(i) + "\n");
  EXPECT_TRUE(shows(26)) << "a burst of 20 writes";
  // No save so far may have been reported as damaged.
  EXPECT_EQ(driver_->out().find("damaged"), std::string::npos)
      << driver_->out();
  std::filesystem::remove(sheet);
  EXPECT_TRUE(Said("damaged: gone"));
  // While the file is gone, the last picture stays on show.
  EXPECT_TRUE(shows(26));
  WriteFile(sheet, "27\n");
  EXPECT_TRUE(shows(27)) << "whole again";
}

void PictureWindowFixture::CheckTheWindowFollowsTheDropWindow() {
  // Closes the first driver, then starts one that opens its picture window only after a drop
  // window has closed.
  x_.SendDeleteWindow(window_);
  ASSERT_EQ(driver_->Wait(), 0);
  ASSERT_TRUE(x_.WaitForNoWindow(DriverTitle(1)));
  window_ = 0;
  driver_ = StartDriver({"after-drop-window"});
  // The caption the drop window tests wait for.
  const Window drop_window = x_.WaitForWindow("Pelmora 1.0");
  ASSERT_NE(drop_window, 0u);
  x_.SendDeleteWindow(drop_window);
  ASSERT_TRUE(Said("drop window closed"));
  ASSERT_TRUE(Said("opened"));
  window_ = x_.WaitForWindow(DriverTitle(1));
  ASSERT_NE(window_, 0u);
  EXPECT_TRUE(ShowsPicture(1, zoom_));
  Command("show 2");
  EXPECT_TRUE(ShowsPicture(2, zoom_));
}

}  // namespace testing_util
