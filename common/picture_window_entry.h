// The picture window's entry in the window module: a picture shown whole,
// zoomed, with a status line, a button and a box beneath, given new pictures
// while it is up. Plain C data in, the user's actions out through calls
// back, as the drop window's entry does.
#ifndef COMMON_PICTURE_WINDOW_ENTRY_H_
#define COMMON_PICTURE_WINDOW_ENTRY_H_

#include <stddef.h>

extern "C" {

// A framed part of the picture, in picture pixels, and the line the status
// line shows while the pointer is over it. Where frames overlap, the first
// in the list is the one pointed at.
struct PictureWindowFrame {
  int x;
  int y;
  int width;
  int height;
  const char* line;
};

// A picture and its texts. The window copies all of it before the call
// that hands it over returns.
struct PictureWindowPicture {
  const unsigned char* pixels;  // rows of width pixels, top row first
  int width;
  int height;
  int channels;       // bytes a pixel: 3 red, green, blue; 4 alpha too,
                      // which is not shown
  const char* title;  // the window's title
  const char* status;
  const PictureWindowFrame* frames;
  size_t frameCount;
};

// Calls into the window that is up. Safe from any thread, from opened()
// until closing() returns; the window applies them in its own time.
struct PictureWindowControl {
  void* window;  // handed back to every call
  // Shows the picture in place of the last one. A picture of the same size
  // keeps the zoom and the scrolled place; one of another size is fitted.
  void (*show)(void* window, const PictureWindowPicture* picture);
  // The status line's text, the picture kept, until the next picture
  // brings its own.
  void (*status)(void* window, const char* text);
};

enum PictureWindowOutcome {
  kPictureWindowClosed = 0,  // closing() was called; the window is gone
  kPictureWindowFailed = 2,  // cannotShow() was called; no window was shown
};

// The first picture, the controls' labels and where the user's actions go.
// The request and all it points to must stay valid until the entry returns.
// Every call back comes from the thread that called the entry.
struct PictureWindowRequest {
  const PictureWindowPicture* picture;
  const char* buttonLabel;  // the button; the key R presses it too
  const char* boxLabel;     // the box beside it
  int boxTicked;            // 1 when the box is ticked at the start
  void* caller;             // handed back to every call
  // Once the window is up: the control, valid until closing() returns.
  void (*opened)(void* caller, const PictureWindowControl* control);
  // The button, or the key R in either case.
  void (*pressed)(void* caller);
  // The box, with 1 when it is now ticked, else 0.
  void (*ticked)(void* caller, int ticked);
  // The user closes the window: no call into the control may start after
  // this returns. Then kPictureWindowClosed is returned.
  void (*closing)(void* caller);
  // Says why the window cannot be shown, before kPictureWindowFailed.
  void (*cannotShow)(void* caller, const char* reason);
  // For a failure met while the window is up (the toolkit gives up, the
  // display goes away): says why and ends the process. Must not return.
  void (*abandon)(void* caller, const char* reason);
};

// Shows the window and blocks until the user closes it; returns a
// PictureWindowOutcome. Once per process; after the drop window's entry has
// returned, if need be.
int PictureWindowEntry1(const PictureWindowRequest* request);

}  // extern "C"

// The name the programs look the entry up by; its number changes with
// every change to this header.
constexpr char kPictureWindowEntryName[] = "PictureWindowEntry1";
using PictureWindowEntry = int (*)(const PictureWindowRequest* request);

#endif  // COMMON_PICTURE_WINDOW_ENTRY_H_
