/*
 * Implements the helpers that window tests share. The fixture needs an X display and first checks
 * that no earlier drop window is still open. The free functions build file URIs, strip the
 * creation line from output, classify text pixels, save shots, cut out the status line, and drive
 * a child program's output and input.
 */
#include "testing/drop_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "window/picture_view.h"

namespace testing_util {

namespace {

// The caption used both to wait for the drop window to appear and to wait for it to be gone.
constexpr char kCaption[] = "Pelmora 1.0";

}  // namespace

void DropWindowFixture::SetUp() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    GTEST_SKIP() << "DISPLAY is unset; the test commands run these under Xvfb";
  }
  ASSERT_TRUE(x_.ok()) << "cannot open display " << display;
  // Waits up to 5000 ms for a window left from an earlier test to close, so that Start cannot pick
  // up a stale window.
  ASSERT_TRUE(x_.WaitForNoWindow(kCaption, 5000))
      << "a drop window is left over";
}

Window DropWindowFixture::Start(RunningProcess& program) {
  EXPECT_TRUE(program.started());
  Window window = x_.WaitForWindow(kCaption);
  EXPECT_NE(window, 0u) << "no drop window appeared";
  // The program counts as drawn once pixel (1, 1) shows this colour. The check is skipped when no
  // window came, so Start returns 0 after the failure is recorded.
  if (window != 0) {
    EXPECT_TRUE(x_.WaitForPixel(window, 1, 1, ColourFrom(0, 0, 31)));
  }
  return window;
}

std::string FileUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      // High nibble first, then low: a space, byte 32, becomes %20.
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

std::vector<std::string> LinesWithoutDate(const std::string& output) {
  std::vector<std::string> lines = CrLfLines(output);
  EXPECT_GE(lines.size(), 2u);
  // With too few lines, the failure is recorded and the lines come back unchanged.
  if (lines.size() < 2) return lines;
  EXPECT_TRUE(IsCreationLine(lines[1])) << lines[1];
  // Index 1 is the second line, the one checked as the creation line.
  lines.erase(lines.begin() + 1);
  return lines;
}

bool IsTextPixel(common::Colour c) {
  return common::RedOf(c) > 60 && common::GreenOf(c) > 120 &&
         common::BlueOf(c) < 60;
}

void KeepShot(const WindowShot& shot, const std::string& name) {
  const char* folder = std::getenv("DROP_WINDOW_SHOTS");
  if (folder == nullptr || *folder == '\0') return;
  WriteFile(std::string(folder) + "/" + name,
            RgbPng(shot.width, shot.height, shot.pixels));
}

// Takes the last kStatusHeight rows of the row-by-row pixels; the shot must be at least that tall.
std::vector<common::Colour> StatusLinePixels(const WindowShot& shot) {
  return std::vector<common::Colour>(
      shot.pixels.end() -
          static_cast<ptrdiff_t>(window::kStatusHeight) * shot.width,
      shot.pixels.end());
}

void ExpectWaitsForEnter(RunningProcess& program, const std::string& text,
                         int status) {
  ASSERT_TRUE(program.WaitForOutput(text)) << program.out();
  // Still running half a second later is taken to mean it is waiting.
  usleep(500 * 1000);
  EXPECT_TRUE(program.Running()) << "ended without waiting for Enter";
  program.CloseInput();  // the end of input counts as Enter
  EXPECT_EQ(program.Wait(), status);
}

void ReadWhatCame(RunningProcess& program) {
  // The wait is for a NUL byte, used only to pull in whatever arrived within 10 ms; its result is
  // ignored.
  program.WaitForOutput(std::string(1, '\0'), 10);
}

}  // namespace testing_util
