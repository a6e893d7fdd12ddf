/*
 * Reads back the watch window through Xlib. The constructor connects to the display. Find locates
 * the window by its title and works out where the bad cell's frame lies in it. WaitFor then polls
 * that region until the error mark's colour appears or disappears. Find must succeed before
 * WaitFor is called, since Framed reads the window and region that Find stores. The region comes
 * from laying out the broken sheet with ViewSheet and scaling its first frame by the window's
 * zoom.
 */
#include "bench/window_reader.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "check/command_line.h"
#include "check/picture.h"
#include "check/sheet_view.h"

// Xlib names a type Status and a macro Screen: after the project's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

// The first top-level window whose _NET_WM_NAME begins with prefix; 0 for
// none.
Window Titled(Display* display, const std::string& prefix) {
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent,
                  &children, &count)) {
    return 0;
  }
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    Atom type;
    int format;
    unsigned long length, after;
    unsigned char* data = nullptr;
    // Reads up to 1024 long words of the title as any type; a window without the property returns
    // no data and is skipped.
    if (XGetWindowProperty(display, children[i], name, 0, 1024, False,
                           AnyPropertyType, &type, &format, &length, &after,
                           &data) == Success &&
        data != nullptr &&
        std::string(reinterpret_cast<char*>(data), length).rfind(prefix, 0) ==
            0) {
      found = children[i];
    }
    // Every returned buffer is freed, whether it matched or not.
    if (data != nullptr) XFree(data);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

struct WindowReader::X {
  Display* display = nullptr;
  Window window = 0;
  check::Rect frame{0, 0, 0, 0};  // in the window's pixels

  // True when the frame's place holds the error mark's colour.
  bool Framed() const {
    XImage* image = XGetImage(display, window, frame.x, frame.y, frame.width,
                              frame.height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool framed = false;
    for (int y = 0; y < frame.height && !framed; ++y) {
      for (int x = 0; x < frame.width && !framed; ++x) {
        // Compares the low 24 bits of each pixel value with check::kErrorMark; one matching pixel
        // is enough.
        framed = (XGetPixel(image, x, y) & 0xFFFFFF) == check::kErrorMark;
      }
    }
    XDestroyImage(image);
    return framed;
  }
};

WindowReader::WindowReader() : x_(new X) {
  // A failed connection leaves display null, which open() reports; the destructor closes only a
  // live connection.
  x_->display = XOpenDisplay(nullptr);
}

WindowReader::~WindowReader() {
  if (x_->display != nullptr) XCloseDisplay(x_->display);
}

bool WindowReader::open() const { return x_->display != nullptr; }

bool WindowReader::Find(const std::string& name, const std::string& broken_png,
                        std::string* why) {
  check::CheckRequest request;
  request.sheet = name;
  check::SheetView view;
  if (!check::ViewSheet(request, 0, broken_png, &view, why) ||
      view.frames.empty()) {
    if (why->empty()) *why = "the broken sheet shows no frame";
    return false;
  }
  // Up to 500 tries 20 ms apart cover the 10 s the header promises.
  for (int i = 0; i < 500 && x_->window == 0; ++i) {
    x_->window = Titled(x_->display, name + ": ");
    if (x_->window == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  if (x_->window == 0) {
    *why = "no window titled " + name;
    return false;
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(x_->display, x_->window, &attributes);
  // Zoom is the whole number of window pixels per picture pixel across, at least 1; a 640-wide
  // window over a 128-wide picture gives 5.
  const int zoom = std::max(1, attributes.width / view.picture.width());
  // The frame's place, and a little around it where a frame may be drawn.
  const check::Rect& f = view.frames[0];
  // With zoom 5 and a frame at (8, 8) of size 8, the region starts at 40 - 15 = 25 and spans 40 +
  // 30 = 70, clipped to the window.
  const int around = 3 * zoom;
  x_->frame.x = std::max(0, f.x * zoom - around);
  x_->frame.y = std::max(0, f.y * zoom - around);
  x_->frame.width =
      std::min(f.width * zoom + 2 * around, attributes.width - x_->frame.x);
  x_->frame.height =
      std::min(f.height * zoom + 2 * around, attributes.height - x_->frame.y);
  if (x_->frame.width <= 0 || x_->frame.height <= 0) {
    *why = "the bad cell lies outside the window";
    return false;
  }
  return true;
}

bool WindowReader::WaitFor(bool framed) {
  const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < end) {
    if (x_->Framed() == framed) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return false;
}
