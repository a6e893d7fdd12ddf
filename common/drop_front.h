// The drop front of drop mode: what a program's drop window shows (the
// program's own texts, and a box for each option it offers) and the shape of
// the function that shows it. Programs fill a DropPage with their data; the
// run sequence hands it to the drop front.
#ifndef COMMON_DROP_FRONT_H_
#define COMMON_DROP_FRONT_H_

#include <cstddef>
#include <string>

#include "common/console.h"
#include "common/drop_window_entry.h"
#include "common/run_options.h"
#include "common/status.h"

namespace common {

// A line of help text at its top-left corner in the drawing area.
using PlacedText = DropWindowText;

// A check box and the option a tick sets.
struct OptionBox {
  DropWindowBox box;
  bool RunOptions::*option;
};

struct DropPage {
  const PlacedText* texts;
  size_t textCount;
  const OptionBox* boxes;  // none: boxCount 0
  size_t boxCount;
  // The command line offered when the window cannot be shown.
  const char* commandLine;
};

// Shows the page's window and waits. kOk with *input_path (and, for each
// ticked box, its option in *options) filled after a drop; kWindowClosed
// when the user closed it; kWindowFailed, after a console line, when it
// cannot be shown.
using DropFront = Status (*)(const DropPage& page, Console& console,
                             std::string* input_path, RunOptions* options);

}  // namespace common

#endif  // COMMON_DROP_FRONT_H_
