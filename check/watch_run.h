// sheetcheck --watch: the sheet checked after every save and shown in the
// picture window, with the repair on a key and the conversion on a box; in
// the terminal alone where no window can be shown.
#ifndef CHECK_WATCH_RUN_H_
#define CHECK_WATCH_RUN_H_

#include <ostream>

#include "check/command_line.h"
#include "common/status.h"
#include "common/world.h"

namespace check {

// Watches request.sheet until the window is closed (kOk) or a stop signal
// ends the process with status 0. Each check's summary line goes to out
// (the whole report with request.verbose), with the repair's and the
// converter's lines. kLoadFailed, after a line on err, when the sheet's
// folder cannot be watched or the watch fails.
common::Status RunWatch(const CheckRequest& request, const common::World& world,
                        std::ostream& out, std::ostream& err);

}  // namespace check

#endif  // CHECK_WATCH_RUN_H_
