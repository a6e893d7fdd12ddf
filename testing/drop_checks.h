// What the window tests of both platforms share: the fixture that starts a
// program's drop window, a file's URI for the drag source, an output file's
// lines without its creation line, the text colour in a shot, keeping a
// shot as a PNG, a picture window's status line, a program's output so far,
// a program that waits for Enter.
#ifndef TESTING_DROP_CHECKS_H_
#define TESTING_DROP_CHECKS_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/colour.h"
#include "testing/test_util.h"
#include "testing/x_session.h"

namespace testing_util {

// Tests of a drop window in the X server DISPLAY names; skipped where it is
// unset (the test commands start Xvfb for them).
class DropWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // The window of the program started in drop mode, once its drawing area
  // shows; 0, after a failure, when none appears.
  Window Start(RunningProcess& program);

  XSession x_;
};

// file:// and the path, every byte but letters, digits and / . - _
// percent-encoded.
std::string FileUri(const std::string& path);

// The output file's lines, with the creation line checked (a failure of
// the test when it is not one) and left out.
std::vector<std::string> LinesWithoutDate(const std::string& output);

// Text pixels are anti-aliased: true for those close to the text colour.
bool IsTextPixel(common::Colour c);

// Keeps the shot as a PNG named name when DROP_WINDOW_SHOTS names a folder.
void KeepShot(const WindowShot& shot, const std::string& name);

// The pixels of a picture window's status line, at the bottom of its shot.
std::vector<common::Colour> StatusLinePixels(const WindowShot& shot);

// Takes in the output the program has written so far, waiting no more than
// 10 ms, so that its out() holds it.
void ReadWhatCame(RunningProcess& program);

// The program writes text, then waits for Enter (it is still running half
// a second later), and once its input ends, which counts as Enter, ends
// with status.
void ExpectWaitsForEnter(RunningProcess& program, const std::string& text,
                         int status);

}  // namespace testing_util

#endif  // TESTING_DROP_CHECKS_H_
