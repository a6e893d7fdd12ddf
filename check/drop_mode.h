// sheetcheck started without parameters: a drop window of its own, with
// boxes for the sheet's kind and the sprite flags, whose dropped sheet
// opens in the watch window.
#ifndef CHECK_DROP_MODE_H_
#define CHECK_DROP_MODE_H_

#include <ostream>

#include "common/status.h"
#include "common/world.h"

namespace check {

// Shows the drop window until a sheet is dropped, then watches it
// (RunWatch) and returns its outcome; kWindowClosed when the window is
// closed without a drop; kWindowFailed, after a line on err that names the
// command line instead, when it cannot be shown.
common::Status RunDropMode(const common::World& world, std::ostream& out,
                           std::ostream& err);

}  // namespace check

#endif  // CHECK_DROP_MODE_H_
