// The drop window on FLTK and X11: FLTK draws the window and runs the boxes;
// the file drop itself goes to our XDND target, which sees every X event
// before FLTK does. This file is the module's entry.
#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <memory>
#include <string>
#include <vector>

#include "common/drop_window_entry.h"
#include "window/fltk_display.h"
#include "window/layout.h"
#include "window/xdnd_target.h"

namespace window {
namespace {

constexpr int kTextSize = 12;  // the title and credit lines stand 15 apart

// The dark area with the help texts, drawn with transparent background.
class DrawingArea : public Fl_Widget {
 public:
  DrawingArea(const DropWindowText* texts, size_t count)
      : Fl_Widget(0, 0, kAreaWidth, kAreaHeight),
        texts_(texts),
        count_(count) {}

  void draw() override {
    fl_push_clip(x(), y(), w(), h());
    fl_rectf(x(), y(), w(), h(), kAreaColour.red, kAreaColour.green,
             kAreaColour.blue);
    fl_font(FL_HELVETICA, kTextSize);
    fl_color(
        fl_rgb_color(kTextColour.red, kTextColour.green, kTextColour.blue));
    int ascent = fl_height() - fl_descent();
    for (size_t i = 0; i < count_; ++i) {
      fl_draw(texts_[i].text, x() + texts_[i].x, y() + texts_[i].y + ascent);
    }
    fl_pop_clip();
  }

  // Nothing to click or drop on here but the window as a whole.
  int handle(int) override { return 0; }

 private:
  const DropWindowText* texts_;
  size_t count_;
};

// Title bar with the system menu and close button only, where the window
// manager honours Motif hints. FLTK rewrites these hints on show(), so they
// are set after it.
void SetFrameHints(Display* display, Window window) {
  constexpr unsigned long kFunctions = 1, kDecorations = 2;
  constexpr unsigned long kFuncMove = 4, kFuncClose = 32;
  constexpr unsigned long kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16;
  unsigned long hints[5] = {kFunctions | kDecorations, kFuncMove | kFuncClose,
                            kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
  Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

void OnCloseRequest(Fl_Widget*, void* data) {
  // FLTK also calls this for the Escape key; the window reads no keys.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  *static_cast<bool*>(data) = true;
}

// An Fl_System_Handler: the target keeps the events of the drop exchange.
int HandleDropEvent(void* event, void* target) {
  return static_cast<XdndTarget*>(target)->HandleEvent(
             *static_cast<const XEvent*>(event))
             ? 1
             : 0;
}

int Show(const DropWindowRequest& request) {
  std::string reason;
  if (!OpenFltkDisplay(request.abandon, request.caller, &reason)) {
    request.cannotShow(request.caller, reason.c_str());
    return kDropWindowFailed;
  }

  // The window owns the widgets made between its construction and end().
  auto window =
      std::make_unique<Fl_Double_Window>(kWindowWidth, kWindowHeight, kCaption);
  new DrawingArea(request.texts, request.textCount);
  std::vector<Fl_Check_Button*> boxes;
  for (size_t i = 0; i < request.boxCount; ++i) {
    const DropWindowBox& box = request.boxes[i];
    boxes.push_back(
        new Fl_Check_Button(box.x, box.y, box.width, box.height, box.label));
    boxes.back()->labelsize(kTextSize);
    boxes.back()->clear_visible_focus();
  }
  window->end();
  window->size_range(kWindowWidth, kWindowHeight, kWindowWidth, kWindowHeight);
  int sx, sy, sw, sh;
  Fl::screen_xywh(sx, sy, sw, sh, 0);
  window->position(sx + (sw - kWindowWidth) / 2, sy + (sh - kWindowHeight) / 2);
  bool closed = false;
  window->callback(OnCloseRequest, &closed);
  window->show();

  Window xid = fl_xid(window.get());
  SetFrameHints(fl_display, xid);
  SetOwnerProcess(fl_display, xid);
  XdndTarget target(fl_display, xid);
  Fl::add_system_handler(HandleDropEvent, &target);

  // Fl::wait() sleeps until the next event arrives.
  while (!closed && !target.dropped()) Fl::wait();

  Fl::remove_system_handler(HandleDropEvent);
  if (!target.dropped()) return kDropWindowClosed;

  // The boxes are read before the window goes.
  std::vector<unsigned char> ticked;
  for (Fl_Check_Button* box : boxes) ticked.push_back(box->value() ? 1 : 0);
  window->hide();
  Fl::flush();
  XSync(fl_display, False);
  request.dropped(request.caller, target.firstPath().c_str(), ticked.data());
  return kDropWindowDropped;
}

}  // namespace
}  // namespace window

extern "C" __attribute__((visibility("default"))) int DropWindowEntry1(
    const DropWindowRequest* request) {
  return window::Show(*request);
}
