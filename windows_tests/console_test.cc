// The Windows programs on their console: after an error report they wait
// for Enter, after a conversion they do not; Ctrl+C in a console window of
// wine's ends the program through the console's event with every line
// written so far in the output file.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/colour.h"
#include "sprites/test_sheets.h"
#include "testing/test_util.h"
#include "testing/x_session.h"
#include "windows_tests/windows_programs.h"

namespace windows_tests {
namespace {

using testing_util::ReadFile;
using testing_util::RunningProcess;
using testing_util::TempDir;
using testing_util::WriteFile;

// A first sprite written whole, then a pixel of no class.
const std::vector<std::string> kBrokenSprites = {
    "DDLLDDLL", "LLDDLLDD", "MMMMMMMM", "EEDDEEDD", "EEYEEEEE"};

TEST(WindowsConsole, WaitsForEnterAfterAnErrorOnly) {
  const struct {
    const Twins& program;
    std::vector<std::string> args;
    std::string sheet;
    const char* report;  // the last console line before the wait
    int status;          // once Enter is given; -1: no wait at all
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
       -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.report);
    TempDir dir;
    WriteFile(dir.File("s.png"), c.sheet);
    // Standard input stays open until CloseInput.
    RunningProcess run(WINE_PATH, UnderWine(c.program.windows, c.args),
                       dir.path());
    if (c.status < 0) {
      EXPECT_EQ(run.Wait(), 0);
      continue;
    }
    ASSERT_TRUE(run.WaitForOutput(c.report)) << run.out();
    usleep(500 * 1000);
    EXPECT_TRUE(run.Running());
    run.CloseInput();  // the end of input counts as Enter
    EXPECT_EQ(run.Wait(), c.status);
  }
}

// Ctrl+C typed into the program's own console window, while it waits for
// Enter after an error. wine's console sends Ctrl+C as the console event it
// is on Windows; the console window's close button, on Windows the same
// event handler's other case, ends a program under wine without one.
TEST(WindowsConsole, CtrlCKeepsTheLinesWrittenSoFar) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    GTEST_SKIP() << "DISPLAY is unset; scripts/build-windows runs these "
                    "under Xvfb";
  }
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
    testing_util::XSession x;
    ASSERT_TRUE(x.ok());
    RunningProcess console(
        WINE_PATH, {"wineconsole", r.program.windows, "s.png"}, dir.path());
    // The console window's caption is the program's path.
    Window window = x.WaitForWindow(WindowsPath(r.program.windows));
    ASSERT_NE(window, 0u);
    // The report shows, and the program waits.
    sleep(2);
    x.Click(window, 200, 200);
    x.PressWithControl(XK_c);
    // wineconsole ends with the program's status, whose low byte is all a
    // Unix parent sees: 0x3A of the 0xC000013A of a program ended by
    // Ctrl+C.
    EXPECT_EQ(console.Wait(), 0x3A);
    EXPECT_TRUE(x.WaitForNoWindow(WindowsPath(r.program.windows)));
    std::vector<std::string> lines =
        testing_util::CrLfLines(ReadFile(dir.File("s.png") + r.extension));
    ASSERT_EQ(lines.size(), before.size());
    EXPECT_EQ(lines[0], before[0]);
    EXPECT_TRUE(testing_util::IsCreationLine(lines[1]));
    for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i], before[i]);
  }
}

}  // namespace
}  // namespace windows_tests
