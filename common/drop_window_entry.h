// The drop window module's one entry, as the programs find it after loading
// the module: plain C data in, the outcome and the dropped file out through
// calls back. Nothing else passes between the module and the programs.
#ifndef COMMON_DROP_WINDOW_ENTRY_H_
#define COMMON_DROP_WINDOW_ENTRY_H_

#include <stddef.h>

extern "C" {

// A line of help text; (x, y) is its top-left corner in the drawing area.
struct DropWindowText {
  int x;
  int y;
  const char* text;
};

// A check box, placed in pixels of the window's inner area; unticked when
// the window opens.
struct DropWindowBox {
  int x;
  int y;
  int width;
  int height;
  const char* label;
};

enum DropWindowOutcome {
  kDropWindowDropped = 0,  // dropped() was called; the window is gone
  kDropWindowClosed = 1,   // the user closed the window; it is still up
  kDropWindowFailed = 2,   // cannotShow() was called; no window was shown
};

// What the window shows and where its outcome goes. The request and all it
// points to must stay valid until the entry returns. caller is handed back
// to each call.
struct DropWindowRequest {
  const DropWindowText* texts;
  size_t textCount;
  const DropWindowBox* boxes;
  size_t boxCount;
  void* caller;
  // Called once, before kDropWindowDropped is returned: the first dropped
  // file's path, and for each box, in order, 1 when ticked, else 0.
  void (*dropped)(void* caller, const char* path, const unsigned char* ticked);
  // Says why the window cannot be shown, before kDropWindowFailed returns.
  void (*cannotShow)(void* caller, const char* reason);
  // For a failure met while the window is up (the toolkit gives up, the
  // display goes away): says why and ends the process. Must not return.
  void (*abandon)(void* caller, const char* reason);
};

// Shows the window and blocks until it ends; returns a DropWindowOutcome.
// Once per process: the window keeps the process's display connection.
int DropWindowEntry1(const DropWindowRequest* request);

}  // extern "C"

// The name the programs look the entry up by. Its number changes with every
// change to this header, so that a module built for other programs is
// refused when it is loaded instead of misread.
constexpr char kDropWindowEntryName[] = "DropWindowEntry1";
using DropWindowEntry = int (*)(const DropWindowRequest* request);

#endif  // COMMON_DROP_WINDOW_ENTRY_H_
