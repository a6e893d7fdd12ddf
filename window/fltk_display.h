// What both FLTK windows need of the display: opened before FLTK would end
// the process for want of one, its failures while a window is up handed to
// the caller, and a window marked as this process's own.
#ifndef WINDOW_FLTK_DISPLAY_H_
#define WINDOW_FLTK_DISPLAY_H_

#include <FL/x.H>

#include <string>

namespace window {

// A failure met while a window is up; says why and ends the process.
using Abandon = void (*)(void* caller, const char* reason);

// Opens the display for FLTK, or keeps the one an earlier window opened.
// From then on FLTK's fatal errors and a lost display connection call
// abandon(caller, reason). False, with *reason saying why, when there is no
// display.
bool OpenFltkDisplay(Abandon abandon, void* caller, std::string* reason);

// Lets window managers and tools tell this window from another program's
// window of the same caption.
void SetOwnerProcess(Display* display, Window window);

}  // namespace window

#endif  // WINDOW_FLTK_DISPLAY_H_
