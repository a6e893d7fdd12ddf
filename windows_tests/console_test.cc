// The Windows programs on their console: after an error report they wait
// for Enter, after a conversion they do not, and on a console window of
// their own they wait after any failure; Ctrl+C in a console window of
// wine's ends the program through the console's event with every line
// written so far in the output file.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/colour.h"
#include "sprites/test_sheets.h"
#include "testing/drop_checks.h"
#include "testing/test_util.h"
#include "testing/x_session.h"
#include "windows_tests/windows_programs.h"
#include "windows_tests/wine.h"

namespace windows_tests {
namespace {

using testing_util::ExpectWaitsForEnter;
using testing_util::ReadFile;
using testing_util::RunningProcess;
using testing_util::TempDir;
using testing_util::WriteFile;

// A first sprite written whole, then a pixel of no class.
const std::vector<std::string> kBrokenSprites = {
    "DDLLDDLL", "LLDDLLDD", "MMMMMMMM", "EEDDEEDD", "EEYEEEEE"};

// From a shell (standard input and output are pipes, as from a Makefile):
// the error reports wait, other failures and conversions do not.
TEST(WindowsConsole, WaitsForEnterAfterAnErrorOnly) {
  const struct {
    const Twins& program;
    std::vector<std::string> args;
    std::string sheet;
    const char* report;  // the last console line before the wait; "": none
    int status;          // once Enter is given
  } kCases[] = {
      {Cellhew(), {"s.png"}, BrokenTileSheet(), "2 FFFF 1\r\n", 1},
      {Glyphwright(),
       {"s.png"},
       sprites_test::SheetPng(kBrokenSprites),
       "wrong color",
       1},
      {Glyphwright(), {"s.png", "/WIDE"}, "", "Wrong parameter: /WIDE\r\n", 2},
      {Glyphwright(),
       {"s.png", "/HIGH"},
       sprites_test::SheetPng({"DDLLDDLL"}),
       "",
       0},
      {Cellhew(), {"s.png"}, "not a picture", "", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.report);
    TempDir dir;
    WriteFile(dir.File("s.png"), c.sheet);
    // Standard input stays open until CloseInput.
    std::unique_ptr<RunningProcess> run = SystemWine().Start(
        UnderWine(c.program.windows, c.args), dir.path(),
        [](RunningProcess& p) { return p.WaitForOutput("\n", 100); });
    if (*c.report == '\0') {
      EXPECT_EQ(run->Wait(), c.status);
    } else {
      ExpectWaitsForEnter(*run, c.report, c.status);
    }
  }
}

// Ctrl+C typed into the program's own console window, while it waits for
// Enter after an error. wine's console sends Ctrl+C as the console event it
// is on Windows; the console window's close button, on Windows the same
// event handler's other case, ends a program under wine without one.
// Runs the program on its own console window of wine's, in an X server.
class WineConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      GTEST_SKIP() << "DISPLAY is unset; scripts/build-windows runs these "
                      "under Xvfb";
    }
    ASSERT_TRUE(x_.ok());
  }

  // Starts program on s.png in dir; its console window once it shows,
  // whose caption is the program's path.
  Window Start(const Twins& program, const TempDir& dir) {
    caption_ = WindowsPath(program.windows);
    console_ = SystemWine().Start({"wineconsole", program.windows, "s.png"},
                                  dir.path(), [this](RunningProcess&) {
                                    return x_.WaitForWindow(caption_, 100) != 0;
                                  });
    return x_.WaitForWindow(caption_);
  }

  // Types Ctrl+C into the console window; true once the program has ended
  // by it. wineconsole ends with the program's status, whose low byte is
  // all a Unix parent sees: 0x3A of the 0xC000013A of a program ended by
  // Ctrl+C.
  bool StopWithControlC(Window window) {
    x_.Click(window, 200, 200);
    x_.Press(XK_c, XK_Control_L);
    return console_->Wait() == 0x3A && x_.WaitForNoWindow(caption_);
  }

  testing_util::XSession x_;
  std::unique_ptr<RunningProcess> console_;
  std::string caption_;
};

// While the program waits for Enter after an error.
TEST_F(WineConsole, CtrlCKeepsTheLinesWrittenSoFar) {
  const struct {
    const Twins& program;
    std::string sheet;
    const char* extension;
  } kRuns[] = {
      {Cellhew(), BrokenTileSheet(), ".inc"},
      {Glyphwright(), sprites_test::SheetPng(kBrokenSprites), ".a80"},
  };
  for (const auto& r : kRuns) {
    SCOPED_TRACE(r.program.name);
    // What the run writes before its stop: the same run, with Enter given.
    TempDir reference;
    WriteFile(reference.File("s.png"), r.sheet);
    ASSERT_EQ(RunWindows(r.program.windows, {"s.png"}, "\n", reference.path())
                  .exitStatus,
              1);
    std::vector<std::string> before = testing_util::CrLfLines(
        ReadFile(reference.File("s.png") + r.extension));
    ASSERT_GE(before.size(), 2u);

    TempDir dir;
    WriteFile(dir.File("s.png"), r.sheet);
    Window window = Start(r.program, dir);
    ASSERT_NE(window, 0u);
    sleep(2);  // the report shows, and the program waits
    EXPECT_TRUE(StopWithControlC(window));
    std::vector<std::string> lines =
        testing_util::CrLfLines(ReadFile(dir.File("s.png") + r.extension));
    ASSERT_EQ(lines.size(), before.size());
    EXPECT_EQ(lines[0], before[0]);
    EXPECT_TRUE(testing_util::IsCreationLine(lines[1]));
    for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i], before[i]);
  }
}

// A file that is no PNG, named on the command line of a program alone on a
// console window of its own, as a PNG dropped on its icon in Explorer is:
// the reason stays in the window until Enter.
TEST_F(WineConsole, OwnConsoleWindowKeepsAFailureUntilEnter) {
  for (const Twins* program : {&Cellhew(), &Glyphwright()}) {
    SCOPED_TRACE(program->name);
    TempDir dir;
    WriteFile(dir.File("s.png"), "not a picture");
    Window window = Start(*program, dir);
    ASSERT_NE(window, 0u);
    // The run has ended but for the wait once its output file is written.
    const std::string output = dir.File(
        std::string("s.png.") + (program == &Cellhew() ? "inc" : "a80"));
    for (int i = 0; i < 500 && ReadFile(output).empty(); ++i) {
      usleep(10 * 1000);
    }
    ASSERT_FALSE(ReadFile(output).empty());
    usleep(500 * 1000);
    EXPECT_TRUE(console_->Running()) << "ended without waiting for Enter";
    x_.Click(window, 200, 200);
    x_.Press(XK_Return);
    EXPECT_EQ(console_->Wait(), 1);
    EXPECT_TRUE(x_.WaitForNoWindow(caption_));
  }
}

// In the middle of a long conversion, while the output file is being
// written: the file holds whole lines, the start of the whole output.
TEST_F(WineConsole, CtrlCInTheMiddleOfALongConversion) {
  // 16384 one-row sprites: a size line each on the console, and an output
  // file far larger than the output buffer.
  std::vector<std::string> rows;
  for (int i = 0; i < 16384; ++i) {
    if (i > 0) rows.push_back(std::string(64, 'M'));
    rows.push_back(std::string(32, 'D') + std::string(32, 'L'));
  }
  const std::string sheet = sprites_test::SheetPng(rows);
  TempDir reference;
  WriteFile(reference.File("s.png"), sheet);
  ASSERT_EQ(testing_util::RunProcess(Glyphwright().linux, {"s.png"}, "",
                                     reference.path())
                .exitStatus,
            0);
  const std::string whole = ReadFile(reference.File("s.png.a80"));

  TempDir dir;
  WriteFile(dir.File("s.png"), sheet);
  Window window = Start(Glyphwright(), dir);
  ASSERT_NE(window, 0u);
  // Past the first hand-over of the buffer.
  const std::string output = dir.File("s.png.a80");
  for (int i = 0; i < 3000 && ReadFile(output).size() <= 64 * 1024; ++i) {
    usleep(10 * 1000);
  }
  EXPECT_TRUE(StopWithControlC(window));
  const std::string written = ReadFile(output);
  ASSERT_GT(written.size(), 64u * 1024);
  ASSERT_LT(written.size(), whole.size()) << "the conversion ended first";
  EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
  // The header, then the lines of the whole output up to the stop.
  const size_t first_end = whole.find("\r\n") + 2;
  const size_t header = whole.find("\r\n", first_end) + 2;
  EXPECT_EQ(written.substr(0, first_end), whole.substr(0, first_end));
  EXPECT_EQ(written.substr(header),
            whole.substr(header, written.size() - header));
}

}  // namespace
}  // namespace windows_tests
