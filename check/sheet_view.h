// A sheet as the watch window shows it after a save: the picture --picture
// draws, a frame for each finding with its console line, the window's
// title, and the console report, all from the bytes the save left.
#ifndef CHECK_SHEET_VIEW_H_
#define CHECK_SHEET_VIEW_H_

#include <string>
#include <vector>

#include "check/command_line.h"
#include "check/picture_canvas.h"

namespace check {

struct SheetView {
  Canvas picture{1, 1, 0};
  // Each finding's place in the picture and its console line, errors first.
  std::vector<Rect> frames;
  std::vector<std::string> lines;
  std::string title;   // "ball.tiles.png: 14 errors, 0 warnings"
  std::string report;  // the console report, the summary line last
  long long errors = 0;
};

// Checks the sheet of the request from the bytes a read of it gave
// (read_error 0) or from the read's error number. True, with *view filled,
// when the sheet is whole; false, with *reason the console line that says
// why, when it cannot be loaded or its image data is damaged.
bool ViewSheet(const CheckRequest& request, int read_error,
               const std::string& bytes, SheetView* view, std::string* reason);

}  // namespace check

#endif  // CHECK_SHEET_VIEW_H_
