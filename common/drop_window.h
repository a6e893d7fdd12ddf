// The drop front the programs use: finds the drop window's entry (on Linux
// a module beside the running program, loaded only here, in drop mode, with
// FLTK and X11; on Windows linked in) and shows the page's window through it.
#ifndef COMMON_DROP_WINDOW_H_
#define COMMON_DROP_WINDOW_H_

#include <string>

#include "common/console.h"
#include "common/drop_front.h"
#include "common/run_options.h"
#include "common/status.h"

namespace common {

// A DropFront that blocks until the window ends:
// - kOk: files were dropped; *input_path is the first of them and each
//   ticked box's option is set in *options; the window is gone.
// - kWindowClosed: the user closed the window; nothing was written.
// - kWindowFailed: the window could not be shown (this build has none, its
//   module or a library the module needs cannot be loaded, there is no
//   display); one console line says why and names the page's command line.
//   *options stays untouched. A failure while the window is up (the
//   display lost) prints that line, waits for Enter on a console that
//   closes with the program, and ends the process with the status of
//   kWindowFailed.
// Other dragged data is refused at the source and the window keeps waiting.
// Runs once per process.
Status ShowDropWindow(const DropPage& page, Console& console,
                      std::string* input_path, RunOptions* options);

}  // namespace common

#endif  // COMMON_DROP_WINDOW_H_
