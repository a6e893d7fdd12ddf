// What both platforms' tests of sheetcheck --watch check, on the window the
// program shows in the X server DISPLAY names: the bad cell framed, saves
// of every kind followed, the repair key, the convert box, the frame under
// the pointer in the status line, and closing. Skipped where DISPLAY is
// unset.
#ifndef TESTING_WATCH_WINDOW_CHECKS_H_
#define TESTING_WATCH_WINDOW_CHECKS_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/test_util.h"
#include "testing/x_session.h"

namespace testing_util {

class WatchWindowFixture : public ::testing::Test {
 protected:
  // Writes ball.tiles.png, a sheet with one bad cell, in a folder of its
  // own.
  void SetUp() override;
  // Closes the window, if a check left it open, and expects status 0.
  void TearDown() override;

  // sheetcheck, started with the parameters.
  virtual std::unique_ptr<RunningProcess> StartSheetcheck(
      const std::vector<std::string>& parameters) = 0;
  // The converter's output of the sheet at path, as the program writes it.
  virtual std::string ConvertedByCellhew(const std::string& path) = 0;
  // The path as the program names the file at path.
  virtual std::string ProgramPath(const std::string& path) { return path; }

  // shot_name: the name KeepShot keeps the first picture's shot under.
  void CheckShowsTheBadCellAndFollowsEverySave(const std::string& shot_name);
  void CheckPointingAtTheFrameShowsItsLine();
  void CheckTheKeyRWritesTheRepairedSheet();
  void CheckTheConvertBoxWritesTheConvertersOutput();
  // A sheet named in letters beyond ASCII, with a space, gets its own name
  // in the title.
  void CheckTheTitleNamesAnySheet();

 private:
  // Starts the program on the sheet and waits for its window, titled so.
  void Open(const std::vector<std::string>& flags, const std::string& title);
  // Writes the sheet as a paint program saves: under another name, then
  // renamed over it.
  void Save(const std::string& png);
  // True once the window's title is title.
  bool Titled(const std::string& title);
  // Pixels of the error mark inside the bad cell's place in the window.
  int ErrorMarksAtTheBadCell();

  XSession x_;
  TempDir dir_;
  std::string sheet_;
  std::string bad_, clean_;  // the sheet with its bad cell, and mended
  std::unique_ptr<RunningProcess> program_;
  Window window_ = 0;
  int zoom_ = 1;
};

}  // namespace testing_util

#endif  // TESTING_WATCH_WINDOW_CHECKS_H_
