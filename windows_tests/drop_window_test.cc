// The Win32 drop window under wine in a real X server: wine turns our XDND
// drag source's drop into WM_DROPFILES once the pointer is over the window,
// and XTest clicks tick the sprite window's boxes. Skipped where DISPLAY is
// unset; scripts/build-windows runs them under Xvfb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "check/command_line.h"
#include "check/sheet_view.h"
#include "common/colour.h"
#include "sprites/test_sheets.h"
#include "testing/drop_checks.h"
#include "testing/test_util.h"
#include "testing/x_session.h"
#include "windows_tests/windows_programs.h"
#include "windows_tests/wine.h"

namespace windows_tests {
namespace {

using common::BlueOf;
using common::Colour;
using common::GreenOf;
using common::RedOf;
using testing_util::ColourFrom;
using testing_util::ExpectWaitsForEnter;
using testing_util::FileUri;
using testing_util::IsTextPixel;
using testing_util::KeepShot;
using testing_util::LinesWithoutDate;
using testing_util::ReadFile;
using testing_util::RunningProcess;
using testing_util::TempDir;
using testing_util::WindowShot;
using testing_util::WriteFile;
using testing_util::XSession;

constexpr char kCaption[] = "Pelmora 1.0";
const Colour kAreaColour = ColourFrom(0, 0, 31);

// mön€y.png: outside every single-byte code page at once.
constexpr char kFirstName[] = "m\xC3\xB6n\xE2\x82\xACy.png";
constexpr char kSecondName[] = "second.png";

// Pixels other than the dialog colour in the box place of the row at top.
int BoxMarks(const WindowShot& shot, int top) {
  const Colour dialog = shot.At(399, 0);
  int marked = 0;
  for (int y = top; y < top + 20; ++y) {
    for (int x = 300; x < 380; ++x) marked += shot.At(x, y) != dialog;
  }
  return marked;
}

class WineDropWindow : public testing_util::DropWindowFixture {
 protected:
  // Starts the program in drop mode under wine, as running_, and returns its
  // window once the drawing area shows (0, after a failure, when none
  // appears).
  Window StartUnderWine(const Twins& program, const TempDir& dir) {
    running_ = SystemWine().Start(UnderWine(program.windows, {}), dir.path(),
                                  [this](RunningProcess&) {
                                    return x_.WaitForWindow(kCaption, 100) != 0;
                                  });
    return Start(*running_);
  }

  // The window's shot once its boxes are painted: they are windows of their
  // own, painted after the area, and take no click before.
  WindowShot ShotWithBoxes(Window window) {
    WindowShot shot;
    for (int i = 0; i < 100; ++i) {
      shot = x_.Shot(window);
      if (shot.width == 400 && BoxMarks(shot, 150) > 0) break;
      usleep(50 * 1000);
    }
    return shot;
  }

  // Drags data onto the middle of the drawing area, the pointer there
  // first; the drag source's exit status (0: accepted and finished).
  int Drop(Window window, const std::string& type, const std::string& data) {
    x_.MovePointer(window, 140, 100);
    int root_x, root_y;
    x_.RootPosition(window, &root_x, &root_y);
    testing_util::ProcessResult drag = testing_util::RunProcess(
        XDND_SOURCE_PATH,
        {std::to_string(window), std::to_string(root_x + 140),
         std::to_string(root_y + 100), type, "XdndActionCopy", data});
    return drag.exitStatus;
  }

  // Drops the first file and a second one; the first is converted exactly
  // as the Linux twin converts it with flags, the second is left alone.
  void ExpectDropConverts(const Twins& program, const std::string& sheet,
                          const std::vector<std::string>& flags,
                          const char* extension, Window window,
                          const TempDir& dir) {
    const std::string first = dir.File(kFirstName);
    const std::string second = dir.File(kSecondName);
    EXPECT_EQ(Drop(window, "text/uri-list",
                   FileUri(first) + "\r\n" + FileUri(second) + "\r\n"),
              0);
    EXPECT_EQ(running_->Wait(), 0);
    EXPECT_TRUE(x_.WaitForNoWindow(kCaption));
    EXPECT_EQ(ConsoleText(running_->out())
                  .rfind("Loading file " + WindowsPath(first) + "\n", 0),
              0u)
        << running_->out();
    EXPECT_FALSE(testing_util::FileExists(second + extension));
    std::string dropped = ReadFile(first + extension);
    ASSERT_FALSE(dropped.empty());

    // The Linux twin on a file of the same name, from the command line.
    TempDir linux_dir;
    WriteFile(linux_dir.File(kFirstName), sheet);
    std::vector<std::string> args = {kFirstName};
    args.insert(args.end(), flags.begin(), flags.end());
    ASSERT_EQ(
        testing_util::RunProcess(program.linux, args, "", linux_dir.path())
            .exitStatus,
        0);
    std::vector<std::string> expected =
        LinesWithoutDate(ReadFile(linux_dir.File(kFirstName) + extension));
    std::vector<std::string> got = LinesWithoutDate(dropped);
    EXPECT_EQ(got, expected);
    ASSERT_FALSE(got.empty());
    EXPECT_NE(got[0].find(": m\xC3\xB6n\xE2\x82\xACy"), std::string::npos);
  }

  std::unique_ptr<RunningProcess> running_;
};

TEST_F(WineDropWindow, TileWindowConvertsTheFirstDroppedFile) {
  TempDir dir;
  const std::string sheet =
      ReadFile(std::string(SOURCE_DIR) + "/examples/hud.tiles.png");
  WriteFile(dir.File(kFirstName), sheet);
  WriteFile(dir.File(kSecondName), sheet);
  Window window = StartUnderWine(Cellhew(), dir);
  ASSERT_NE(window, 0u);
  ExpectDropConverts(Cellhew(), sheet, {}, ".inc", window, dir);
}

TEST_F(WineDropWindow, SpriteWindowRunsWithTheTickedBoxes) {
  TempDir dir;
  // An empty top row (cut up) and dark and light pixels (and or): both
  // options change the output.
  const std::string sheet = sprites_test::SheetPng(
      {"EEEEEEEE", "DDLLEEDL", "LDDDLLEE", "MEEEEEEE", "DEELLEED"});
  WriteFile(dir.File(kFirstName), sheet);
  WriteFile(dir.File(kSecondName), sheet);
  Window window = StartUnderWine(Glyphwright(), dir);
  ASSERT_NE(window, 0u);
  ShotWithBoxes(window);
  x_.Click(window, 310, 120);  // Cut Up
  x_.Click(window, 310, 160);  // And Or
  x_.Click(window, 310, 80);   // Height, ticked
  x_.Click(window, 310, 80);   // and unticked again
  ExpectDropConverts(Glyphwright(), sheet, {"/CUTUP", "/ANDOR"}, ".a80", window,
                     dir);
}

// A file that is no PNG, dropped on either window: the reason stays on the
// console until Enter, and the program then ends with status 1.
TEST_F(WineDropWindow, DroppedNonPngKeepsItsReasonUntilEnter) {
  for (const Twins* program : {&Cellhew(), &Glyphwright()}) {
    SCOPED_TRACE(program->name);
    TempDir dir;
    const std::string notes = dir.File("notes.png");
    WriteFile(notes, "not a picture");
    Window window = StartUnderWine(*program, dir);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(Drop(window, "text/uri-list", FileUri(notes)), 0);
    const std::string reason =
        "Image could not be loaded: " + WindowsPath(notes) +
        " (not a PNG file)\r\n";
    ExpectWaitsForEnter(*running_, reason, 1);
    EXPECT_EQ(
        ConsoleText(running_->out()),
        "Loading file " + WindowsPath(notes) + "\n" + ConsoleText(reason));
  }
}

// sheetcheck.exe without parameters: its drop window's boxes say the kind
// and the flags, and the dropped sheet opens in the watch window, checked
// so; closing it ends with 0.
TEST_F(WineDropWindow, SheetcheckWatchesTheDroppedSheetAsTheBoxesSay) {
  TempDir dir;
  const std::string sheet = sprites_test::SheetPng(
      {"EEEEEEEE", "DDLLEEDL", "LDDDLLEE", "MEEEEEEE", "DEELLEED"});
  // A plain name: the title is matched as X has it.
  const std::string path = dir.File("hero.png");
  WriteFile(path, sheet);
  Window window = StartUnderWine(Sheetcheck(), dir);
  ASSERT_NE(window, 0u);
  ShotWithBoxes(window);
  x_.Click(window, 310, 60);   // Sprites
  x_.Click(window, 310, 120);  // Cut Up
  EXPECT_EQ(Drop(window, "text/uri-list", FileUri(path)), 0);
  check::CheckRequest request;
  request.kind = check::SheetKind::kSprites;
  request.options.cutUp = true;
  request.sheet = WindowsPath(path);
  check::SheetView view;
  std::string reason;
  ASSERT_TRUE(check::ViewSheet(request, 0, sheet, &view, &reason));
  const Window watch = x_.WaitForWindow(view.title);
  ASSERT_NE(watch, 0u) << running_->out();
  x_.SendDeleteWindow(watch);
  EXPECT_EQ(running_->Wait(), 0);
}

TEST_F(WineDropWindow, CloseEndsWithoutOutput) {
  for (const Twins* program : {&Cellhew(), &Glyphwright()}) {
    SCOPED_TRACE(program->name);
    TempDir dir;
    Window window = StartUnderWine(*program, dir);
    ASSERT_NE(window, 0u);
    x_.SendDeleteWindow(window);
    EXPECT_EQ(running_->Wait(), 0);
    EXPECT_EQ(running_->out(), "");
    EXPECT_TRUE(x_.WaitForNoWindow(kCaption));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST_F(WineDropWindow, OtherDataIsRefusedAndTheWindowWaits) {
  TempDir dir;
  WriteFile(dir.File(kSecondName),
            ReadFile(std::string(SOURCE_DIR) + "/examples/hud.tiles.png"));
  Window window = StartUnderWine(Cellhew(), dir);
  ASSERT_NE(window, 0u);
  const std::string uri = FileUri(dir.File(kSecondName));
  EXPECT_NE(Drop(window, "text/plain", uri), 0);
  EXPECT_EQ(x_.WaitForWindow(kCaption, 1000), window);
  EXPECT_TRUE(running_->Running());
  EXPECT_EQ(Drop(window, "text/uri-list", uri), 0);
  EXPECT_EQ(running_->Wait(), 0);
  EXPECT_TRUE(testing_util::FileExists(dir.File(kSecondName) + ".inc"));
}

// The inner area: 400 x 200, the dark drawing area with its texts in the
// text colour at their rows, the dialog colour beside it, and in the sprite
// window a box on each help line's row.
TEST_F(WineDropWindow, WindowsLookAsTheyShould) {
  const struct {
    const Twins& program;
    std::vector<int> text_rows;
    bool boxes;
    const char* shot;
  } kWindows[] = {
      {Cellhew(), {10, 25, 50, 180}, false, "cellhew-window-win32.png"},
      {Glyphwright(),
       {10, 25, 50, 70, 90, 110, 130, 150, 180},
       true,
       "glyphwright-window-win32.png"},
  };
  for (const auto& w : kWindows) {
    SCOPED_TRACE(w.program.name);
    TempDir dir;
    Window window = StartUnderWine(w.program, dir);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(x_.TextProperty(window, "WM_NAME"), kCaption);
    int root_x, root_y;
    x_.RootPosition(window, &root_x, &root_y);
    EXPECT_EQ(root_x, (x_.screen_width() - 400) / 2);
    EXPECT_EQ(root_y, (x_.screen_height() - 200) / 2);
    WindowShot shot = w.boxes ? ShotWithBoxes(window) : x_.Shot(window);
    ASSERT_EQ(shot.width, 400);
    ASSERT_EQ(shot.height, 200);
    for (int row : w.text_rows) {
      int count = 0;
      for (int y = row; y < row + 13; ++y) {
        for (int x = 0; x < 280; ++x) count += IsTextPixel(shot.At(x, y));
      }
      EXPECT_GE(count, 10) << "no text at row " << row;
    }
    EXPECT_EQ(shot.At(0, 0), kAreaColour);
    EXPECT_EQ(shot.At(279, 199), kAreaColour);
    EXPECT_EQ(shot.At(5, 5), kAreaColour);
    EXPECT_NE(shot.At(399, 0), kAreaColour);
    EXPECT_EQ(shot.At(280, 199), shot.At(399, 0));
    for (int top : {70, 90, 110, 130, 150}) {
      if (w.boxes) {
        EXPECT_GE(BoxMarks(shot, top), 40) << "no box at " << top;
      } else {
        EXPECT_EQ(BoxMarks(shot, top), 0) << "a box at " << top;
      }
    }
    KeepShot(shot, w.shot);
    x_.SendDeleteWindow(window);
    EXPECT_EQ(running_->Wait(), 0);
  }
}

}  // namespace
}  // namespace windows_tests
