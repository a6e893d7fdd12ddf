#include "window/fltk_display.h"

#include <FL/Fl.H>
#include <X11/Xatom.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace window {
namespace {

// Where failures go, for the handlers below, which FLTK and Xlib call
// without a context.
Abandon abandon_window = nullptr;
void* abandon_caller = nullptr;

[[noreturn]] void GiveUp(const char* reason) {
  if (abandon_window != nullptr) abandon_window(abandon_caller, reason);
  std::abort();  // abandon() does not return
}

// Replaces Fl::fatal, which FLTK calls on errors it cannot go on from.
void OnFatal(const char* format, ...) {
  char message[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  GiveUp(message);
}

// Xlib's handler for a lost display connection, which would print its own
// line and exit.
int OnDisplayLost(Display* display) {
  std::string reason = "lost the connection to display \"" +
                       std::string(DisplayString(display)) + "\"";
  GiveUp(reason.c_str());
}

}  // namespace

bool OpenFltkDisplay(Abandon abandon, void* caller, std::string* reason) {
  abandon_window = abandon;
  abandon_caller = caller;
  // A window shown before (the drop window, then the picture window) left
  // the connection open.
  if (fl_display != nullptr) return true;
  // FLTK ends the process when it cannot open the display, so it is opened
  // here first.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = XDisplayName(nullptr);
    *reason = name == nullptr || *name == '\0'
                  ? std::string("no display is set")
                  : "cannot open display \"" + std::string(name) + "\"";
    return false;
  }
  Fl::fatal = OnFatal;
  XSetIOErrorHandler(OnDisplayLost);
  fl_open_display(display);
  Fl::get_system_colors();
  return true;
}

void SetOwnerProcess(Display* display, Window window) {
  unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False),
                  XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
}

}  // namespace window
