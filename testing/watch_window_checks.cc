/*
 * Drives sheetcheck --watch against a real X display and checks its window through an XSession.
 * SetUp writes a 32 by 16 black sheet whose 8 by 8 cell at (8, 8) has stripes of three colours,
 * which the title reports as one error, and keeps a two-colour copy that reports none. Open starts
 * the program, finds its window by title, and derives zoom_ from the window's width and the
 * picture ViewSheet computes for the same sheet. Each Check method then saves sheets, moves the
 * pointer, presses or clicks, and polls shots, titles and output. Open must run first, since
 * ErrorMarksAtTheBadCell and Titled rely on window_ and zoom_.
 */
#include "testing/watch_window_checks.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "check/command_line.h"
#include "check/picture.h"
#include "check/sheet_view.h"
#include "testing/drop_checks.h"
#include "window/picture_view.h"

namespace testing_util {
namespace {

// With a 32 by 16 sheet, the cell at (8, 8) covers rows 8 to 15 and so touches the bottom edge.
constexpr int kSheetWidth = 32;
constexpr int kSheetHeight = 16;
constexpr int kBadX = 8;  // the bad cell's top-left pixel
constexpr int kBadY = 8;
constexpr char kBadTitle[] = "ball.tiles.png: 1 error, 0 warnings";
constexpr char kCleanTitle[] = "ball.tiles.png: 0 errors, 0 warnings";

// Black, with the bad cell in stripes of three colours, or of two.
std::string SheetPng(int colours) {
  const common::Colour stripes[] = {common::ColourFrom(0xD7, 0, 0),
                                    common::ColourFrom(0, 0xD7, 0),
                                    common::ColourFrom(0, 0, 0xD7)};
  std::vector<common::Colour> pixels(kSheetWidth * kSheetHeight,
                                     common::ColourFrom(0, 0, 0));
  for (int y = kBadY; y < kBadY + 8; ++y) {
    for (int x = kBadX; x < kBadX + 8; ++x) {
      // Stripes are one pixel wide and vertical: with three colours, x = 8 gives 8 % 3 = 2, blue,
      // then red and green. With two colours, x = 8 gives 8 % 2 = 0, red, and only red and green
      // alternate.
      pixels[y * kSheetWidth + x] = stripes[x % colours];
    }
  }
  return RgbPng(kSheetWidth, kSheetHeight, pixels);
}

// Summary lines in the program's output.
int Summaries(const std::string& out) {
  int count = 0;
  // The next search starts at at + 1, so each summary is counted once. Repeated summaries for the
  // same content each count.
  for (size_t at = out.find("ball.tiles.png: "); at != std::string::npos;
       at = out.find("ball.tiles.png: ", at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace

void WatchWindowFixture::SetUp() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    // GTEST_SKIP leaves SetUp, and the test body does not run.
    GTEST_SKIP() << "DISPLAY is unset; the test commands run these under Xvfb";
  }
  // ok is false when XOpenDisplay failed in the session's constructor.
  ASSERT_TRUE(x_.ok());
  sheet_ = dir_.File("ball.tiles.png");
  bad_ = SheetPng(3);
  clean_ = SheetPng(2);
  // Only the bad sheet is on disk at the start; clean_ is kept for later saves.
  WriteFile(sheet_, bad_);
}

void WatchWindowFixture::TearDown() {
  // window_ is nonzero only when Open found a window and no check closed it itself.
  if (window_ != 0) {
    x_.SendDeleteWindow(window_);
    EXPECT_EQ(program_->Wait(), 0) << program_->err();
  }
}

void WatchWindowFixture::Open(const std::vector<std::string>& flags,
                              const std::string& title) {
  // Extra flags go between the sheet and --watch.
  std::vector<std::string> parameters{"tiles", ProgramPath(sheet_)};
  parameters.insert(parameters.end(), flags.begin(), flags.end());
  parameters.push_back("--watch");
  program_ = StartSheetcheck(parameters);
  window_ = x_.WaitForWindow(title);
  ASSERT_NE(window_, 0u) << program_->err();
  // The window opens at a whole zoom of the picture --picture draws.
  check::CheckRequest request;
  request.sheet = sheet_;
  check::SheetView view;
  std::string reason;
  ASSERT_TRUE(check::ViewSheet(request, 0, ReadFile(sheet_), &view, &reason));
  ASSERT_TRUE(PollUntil(5000, [&] {
    const WindowShot shot = x_.Shot(window_);
    // Integer division: a window 120 wide for a picture 40 wide gives zoom 3. A width still
    // between sizes, such as 130, fails the exact-multiple test, so polling goes on. An empty shot
    // gives zoom 0 and fails too.
    zoom_ = shot.width / view.picture.width();
    return zoom_ >= 1 && shot.width == view.picture.width() * zoom_;
  }));
}

void WatchWindowFixture::Save(const std::string& png) {
  // The rename replaces the sheet in one step, so the program never reads a half-written file. The
  // in-place WriteFile calls in the save checks test that case on purpose.
  WriteFile(sheet_ + ".tmp", png);
  std::filesystem::rename(sheet_ + ".tmp", sheet_);
}

bool WatchWindowFixture::Titled(const std::string& title) {
  // Comparing with window_ makes sure the title belongs to this program's window and not to
  // another window with the same caption.
  return x_.WaitForWindow(title, 10000) == window_;
}

int WatchWindowFixture::ErrorMarksAtTheBadCell() {
  // MapToPicture gives the cell in picture pixels; the loops below scale it by zoom_ to reach
  // window pixels.
  const check::Rect cell = check::MapToPicture(
      check::LayoutFor(kSheetWidth, kSheetHeight), kBadX, kBadY, 8, 8);
  const WindowShot shot = x_.Shot(window_);
  // kErrorMark is split as red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
  const common::Colour mark = common::ColourFrom(
      check::kErrorMark >> 16, (check::kErrorMark >> 8) & 0xFF,
      check::kErrorMark & 0xFF);
  int marks = 0;
  for (int y = cell.y * zoom_; y < (cell.y + cell.height) * zoom_; ++y) {
    for (int x = cell.x * zoom_; x < (cell.x + cell.width) * zoom_; ++x) {
      // The bounds test keeps At inside a shot that is smaller than the zoomed cell, such as an
      // empty one.
      if (x < shot.width && y < shot.height) marks += shot.At(x, y) == mark;
    }
  }
  return marks;
}

// Saves of every kind: renamed over, rewritten in place with a pause
// halfway, deleted and written anew, a burst of 20; the title's counts and
// the frame follow, and no save shows as damaged.
void WatchWindowFixture::CheckShowsTheBadCellAndFollowsEverySave(
    const std::string& shot_name) {
  Open({}, kBadTitle);
  // The frame is drawn some time after the window maps, so the check polls.
  EXPECT_TRUE(PollUntil(5000, [&] { return ErrorMarksAtTheBadCell() > 0; }));
  KeepShot(x_.Shot(window_), shot_name);
  Save(clean_);
  EXPECT_TRUE(Titled(kCleanTitle)) << "fixed and renamed over";
  EXPECT_TRUE(PollUntil(5000, [&] { return ErrorMarksAtTheBadCell() == 0; }));
  // The program first sees a truncated PNG for 300 ms, then the full file. Only the final content
  // may change the title.
  WriteFile(sheet_, bad_.substr(0, bad_.size() / 2));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  WriteFile(sheet_, bad_);
  EXPECT_TRUE(Titled(kBadTitle)) << "a partial write, then the rest";
  std::filesystem::remove(sheet_);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  WriteFile(sheet_, clean_);
  EXPECT_TRUE(Titled(kCleanTitle)) << "deleted and written anew";
  // The output must have reached the clean summary, and then 200 ms pass, before before is
  // counted. Otherwise a late summary would be taken as one from the burst.
  ASSERT_TRUE(program_->WaitForOutput(kCleanTitle));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ReadWhatCame(*program_);
  const int before = Summaries(program_->out());
  // Odd i writes clean_ and even i writes bad_, so the twentieth and last write leaves the bad
  // sheet, hence kBadTitle.
  for (int i = 1; i <= 20; ++i) WriteFile(sheet_, i % 2 == 1 ? clean_ : bad_);
  EXPECT_TRUE(Titled(kBadTitle)) << "a burst of 20 writes";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ReadWhatCame(*program_);
  const std::string& out = program_->out();
  // The burst of 20 writes must produce exactly one new summary, not one per write.
  EXPECT_EQ(Summaries(out), before + 1) << out;
  EXPECT_EQ(out.find("damaged"), std::string::npos) << out;
  x_.SendDeleteWindow(window_);
  EXPECT_EQ(program_->Wait(), 0) << program_->err();
  EXPECT_TRUE(x_.WaitForNoWindow(kBadTitle));
  // This tells TearDown the window is already closed and the program already reaped.
  window_ = 0;
}

void WatchWindowFixture::CheckPointingAtTheFrameShowsItsLine() {
  Open({}, kBadTitle);
  const check::Rect cell = check::MapToPicture(
      check::LayoutFor(kSheetWidth, kSheetHeight), kBadX, kBadY, 8, 8);
  // At (1, 1) the pointer is outside the bad cell, giving the status line's baseline.
  x_.MovePointer(window_, 1, 1);
  std::vector<common::Colour> outside;
  ASSERT_TRUE(PollUntil(5000, [&] {
    outside = StatusLinePixels(x_.Shot(window_));
    // The baseline is taken only once the status line is no longer a single colour, that is, once
    // something is drawn in it.
    return std::count(outside.begin(), outside.end(), outside[0]) <
           static_cast<ptrdiff_t>(outside.size());
  }));
  // This is the bad cell's centre, in window pixels.
  x_.MovePointer(window_, (cell.x + cell.width / 2) * zoom_,
                 (cell.y + cell.height / 2) * zoom_);
  EXPECT_TRUE(PollUntil(
      5000, [&] { return StatusLinePixels(x_.Shot(window_)) != outside; }));
  x_.MovePointer(window_, 1, 1);
  EXPECT_TRUE(PollUntil(
      5000, [&] { return StatusLinePixels(x_.Shot(window_)) == outside; }));
}

// The repaired sheet goes beside the sheet, which stays as it was.
void WatchWindowFixture::CheckTheKeyRWritesTheRepairedSheet() {
  Open({}, kBadTitle);
  const std::string fixed = dir_.File("ball.fixed.png");
  // Press goes to the focused window, so the pointer is first put inside this one.
  x_.MovePointer(window_, 1, 1);
  x_.Press(XK_r);
  ASSERT_TRUE(PollUntil(5000, [&] { return FileExists(fixed); }));
  ASSERT_TRUE(program_->WaitForOutput("into " + ProgramPath(fixed)));
  // The original sheet must stay byte for byte as written.
  EXPECT_EQ(ReadFile(sheet_), bad_);
  check::CheckRequest request;
  request.sheet = fixed;
  check::SheetView view;
  std::string reason;
  ASSERT_TRUE(check::ViewSheet(request, 0, ReadFile(fixed), &view, &reason));
  EXPECT_EQ(view.errors, 0);
}

// Ticked, each save without errors is converted, byte for byte as the
// converter does; a save with errors is not.
void WatchWindowFixture::CheckTheConvertBoxWritesTheConvertersOutput() {
  Open({}, kBadTitle);
  const std::string output = sheet_ + ".inc";
  // The point is measured from the window's bottom edge, so it stays on the bar at any zoom.
  x_.Click(window_, 145,
           x_.Shot(window_).height - window::kBarsHeight + 15);  // the box
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // While the sheet has an error, ticking the box must not write the output.
  EXPECT_FALSE(FileExists(output));
  Save(clean_);
  ASSERT_TRUE(Titled(kCleanTitle));
  ASSERT_TRUE(PollUntil(5000, [&] { return FileExists(output); }));
  ASSERT_TRUE(program_->WaitForOutput("converted into "));
  const std::string ours = ReadFile(output);
  std::filesystem::remove(output);
  // The lines are compared without their date, which differs between the two writes.
  EXPECT_EQ(LinesWithoutDate(ours),
            LinesWithoutDate(ConvertedByCellhew(sheet_)));
}

void WatchWindowFixture::CheckTheTitleNamesAnySheet() {
  // The name has non-ASCII letters, an en dash and spaces, so the title must come through
  // _NET_WM_NAME as UTF-8.
  const std::string name = "Übung – Held.tiles.png";
  // sheet_ is replaced before Open, so Open, Save and TearDown all use this file. The
  // ball.tiles.png from SetUp is left unused.
  sheet_ = dir_.File(name);
  WriteFile(sheet_, bad_);
  Open({}, name + ": 1 error, 0 warnings");
  Save(clean_);
  EXPECT_TRUE(Titled(name + ": 0 errors, 0 warnings"));
  EXPECT_TRUE(program_->WaitForOutput(name + ": 0 errors, 0 warnings"))
      << program_->out();
}

}  // namespace testing_util
