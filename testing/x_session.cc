// clang-format off
// (Xlib's headers first: the session's header takes back their Status macro.)
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include "testing/x_session.h"
// clang-format on

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace testing_util {

// check runs at least once, even with timeout 0. A check that turns true after the deadline is not
// seen. The steady clock keeps wall-clock changes out of the timing.
bool PollUntil(int timeout_ms, const std::function<bool()>& check) {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!check()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

namespace {

// Windows come and go while the tests look at them: a window listed by
// XQueryTree can be destroyed before its properties are read. Xlib's own
// handler ends the process on such an error; this one lets the call fail,
// which every caller already takes as "no such window".
int IgnoreVanishedWindow(Display*, XErrorEvent* error) {
  // Returning 0 lets the failed call return to its caller. Any other X error is printed and the
  // process aborts, so the test fails loudly.
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    return 0;
  }
  char text[256];
  XGetErrorText(error->display, error->error_code, text, sizeof(text));
  std::fprintf(stderr, "X error in the test session: %s (request %d)\n", text,
               error->request_code);
  std::abort();
}

// Counts the mask's trailing zero bits: 0xFF0000 gives 16 and 0x00FF00 gives 8. A zero mask gives
// 0.
int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

XSession::XSession() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return;
  // Gives one lock file per display: DISPLAY ":99" gives "drop-window-tests-:99". A slash becomes
  // '_' so the name stays a single path component.
  std::string lock_path =
      (std::filesystem::temp_directory_path() / "drop-window-tests-").string();
  for (char c : std::string(name)) lock_path += (c == '/' ? '_' : c);
  lockFd_ = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // flock blocks until any other session on this display closes its descriptor. When open fails,
  // the session runs without the lock.
  if (lockFd_ >= 0) flock(lockFd_, LOCK_EX);
  // XOpenDisplay(nullptr) reads DISPLAY itself. On failure display_ stays null, which ok reports.
  // The error handler is set for the whole process either way.
  display_ = XOpenDisplay(nullptr);
  XSetErrorHandler(IgnoreVanishedWindow);
}

XSession::~XSession() {
  if (display_ != nullptr) XCloseDisplay(display_);
  // Closing the descriptor releases the flock, letting the next waiting session in.
  if (lockFd_ >= 0) close(lockFd_);
}

int XSession::screen_width() const {
  return DisplayWidth(display_, DefaultScreen(display_));
}

int XSession::screen_height() const {
  return DisplayHeight(display_, DefaultScreen(display_));
}

std::string XSession::TextProperty(Window window, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string text;
  // At most 1024 32-bit units, 4096 bytes, are read, so a longer value comes back cut short. Any
  // format other than 8 gives an empty string.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False),
                         0, 1024, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 8) {
    text.assign(reinterpret_cast<char*>(data), count);
  }
  // Xlib's buffer is freed whether or not its contents were used.
  if (data != nullptr) XFree(data);
  return text;
}

std::string XSession::Caption(Window window) {
  const std::string name = TextProperty(window, "_NET_WM_NAME");
  // An empty _NET_WM_NAME is treated as a missing one.
  return name.empty() ? TextProperty(window, "WM_NAME") : name;
}

std::vector<unsigned long> XSession::CardinalsProperty(Window window,
                                                       const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False),
                         0, 1024, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    // With format 32, Xlib returns each item as a C long in memory, so the values are read as
    // unsigned long. count is the number of items, not of bytes.
    auto* longs = reinterpret_cast<unsigned long*>(data);
    values.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

Window XSession::WaitForWindow(const std::string& caption, int timeout_ms) {
  Window found = 0;
  PollUntil(timeout_ms, [&] {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent,
                    &children, &count)) {
      return false;
    }
    // found stops the loop at the first match. A window with the caption that is not viewable,
    // such as one unmapped, is passed over.
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      XWindowAttributes attributes;
      if (Caption(children[i]) == caption &&
          XGetWindowAttributes(display_, children[i], &attributes) &&
          attributes.map_state == IsViewable) {
        found = children[i];
      }
    }
    if (children != nullptr) XFree(children);
    return found != 0;
  });
  return found;
}

bool XSession::WaitForNoWindow(const std::string& caption, int timeout_ms) {
  return PollUntil(timeout_ms, [&] {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    bool any = false;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent,
                   &children, &count)) {
      for (unsigned int i = 0; i < count; ++i) {
        // Unlike WaitForWindow, any window with the caption counts here, mapped or not.
        if (Caption(children[i]) == caption) any = true;
      }
    }
    if (children != nullptr) XFree(children);
    return !any;
  });
}

void XSession::RootPosition(Window window, int* x, int* y) {
  Window child;
  // Translating the window's origin (0, 0) gives its inner corner on the root.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, x,
                        y, &child);
}

WindowShot XSession::Shot(Window window) {
  WindowShot shot;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes)) return shot;
  XImage* image = XGetImage(display_, window, 0, 0, attributes.width,
                            attributes.height, AllPlanes, ZPixmap);
  // A window that has vanished gives a 0 by 0 shot with no pixels.
  if (image == nullptr) return shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  int red_shift = ShiftOf(image->red_mask);
  int green_shift = ShiftOf(image->green_mask);
  int blue_shift = ShiftOf(image->blue_mask);
  shot.pixels.reserve(static_cast<size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      // For masks 0xFF0000, 0xFF00 and 0xFF, pixel 0x112233 gives red 0x11, green 0x22 and blue
      // 0x33. These are packed as 0x11 + 0x22 * 256 + 0x33 * 65536 = 0x332211.
      unsigned long red = (pixel & image->red_mask) >> red_shift;
      unsigned long green = (pixel & image->green_mask) >> green_shift;
      unsigned long blue = (pixel & image->blue_mask) >> blue_shift;
      shot.pixels.push_back(
          static_cast<common::Colour>(red + 256 * green + 65536 * blue));
    }
  }
  XDestroyImage(image);
  return shot;
}

bool XSession::WaitForPixel(Window window, int x, int y, common::Colour colour,
                            int timeout_ms) {
  return PollUntil(timeout_ms, [&] {
    WindowShot shot = Shot(window);
    // The bounds test comes before At, since an empty shot has no pixels.
    return shot.width > x && shot.height > y && shot.At(x, y) == colour;
  });
}

void XSession::MovePointer(Window window, int x, int y) {
  int root_x, root_y;
  RootPosition(window, &root_x, &root_y);
  // The motion goes to absolute root coordinates. XSync waits until the server has handled it, so
  // the next step sees the pointer already moved.
  XTestFakeMotionEvent(display_, DefaultScreen(display_), root_x + x,
                       root_y + y, CurrentTime);
  XSync(display_, False);
}

void XSession::Click(Window window, int x, int y) {
  MovePointer(window, x, y);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void XSession::Press(KeySym key, KeySym held) {
  // A keysym with no keycode gives 0, which is treated as no held key. The held key goes down
  // before the key and up after it, like a chord.
  KeyCode held_code = held == NoSymbol ? 0 : XKeysymToKeycode(display_, held);
  KeyCode code = XKeysymToKeycode(display_, key);
  if (held_code) XTestFakeKeyEvent(display_, held_code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (held_code) XTestFakeKeyEvent(display_, held_code, False, CurrentTime);
  XSync(display_, False);
}

void XSession::Wheel(Window window, int x, int y, bool up) {
  MovePointer(window, x, y);
  // X reports the wheel as buttons 4 (up) and 5 (down), each notch a press and release.
  const unsigned int button = up ? 4 : 5;  // X's wheel notches
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
}

void XSession::SendDeleteWindow(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask, XSendEvent delivers to the client that created the window. That program
  // receives the WM_PROTOCOLS message with WM_DELETE_WINDOW in l[0].
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

}  // namespace testing_util
