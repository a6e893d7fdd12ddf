// The picture window on FLTK and X11: the picture zoomed in a scrolled
// area, the button and the box beneath it, the status line at the bottom.
// New pictures come from any thread through FLTK's awake calls. This file
// is the module's entry for it.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <memory>
#include <string>

#include "common/picture_window_entry.h"
#include "window/fltk_display.h"
#include "window/picture_view.h"

namespace window {
namespace {

constexpr int kTextSize = 12;
const Fl_Color kAroundColour = fl_rgb_color(24, 24, 24);

struct Shown;
void SetZoom(Shown* shown, int zoom, int anchor_x, int anchor_y);
void PointAt(Shown* shown, int x, int y);
void ShowStatus(Shown* shown);

// The picture at its zoom, as large as that; the scrolled area around it
// shows a part of it.
class PictureArea : public Fl_Widget {
 public:
  explicit PictureArea(Shown* shown) : Fl_Widget(0, 0, 1, 1), shown_(shown) {}
  void draw() override;
  int handle(int event) override;

 private:
  // Fl_Draw_Image_Cb: the zoomed pixels of part of a row.
  static void ZoomedRow(void* self, int x, int y, int width,
                        unsigned char* row);
  Shown* shown_;
  int left_ = 0;  // the drawn part's top-left corner, in zoomed pixels
  int top_ = 0;
};

// The status line: plain text, none of FLTK's label symbols.
class StatusLine : public Fl_Widget {
 public:
  StatusLine(int x, int y, int width, int height)
      : Fl_Widget(x, y, width, height) {}
  void SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    redraw();
  }
  void draw() override {
    fl_push_clip(x(), y(), w(), h());
    fl_rectf(x(), y(), w(), h(), FL_BACKGROUND_COLOR);
    fl_font(FL_HELVETICA, kTextSize);
    fl_color(FL_FOREGROUND_COLOR);
    fl_draw(text_.c_str(), static_cast<int>(text_.size()), x() + 6,
            y() + (h() + fl_height()) / 2 - fl_descent());
    fl_pop_clip();
  }

 private:
  std::string text_;
};

// The window itself, which reads the keys whichever widget has the focus.
class PictureWindow : public Fl_Double_Window {
 public:
  PictureWindow(int width, int height, Shown* shown)
      : Fl_Double_Window(width, height), shown_(shown) {}
  int handle(int event) override;

 private:
  Shown* shown_;
};

// The window that is up and what it shows. Lives on the entry's stack.
struct Shown {
  const PictureWindowRequest* request;
  HeldPicture picture{HeldPicture::Order::kRgb};
  int zoom = 1;
  bool closed = false;
  PictureWindow* window = nullptr;
  Fl_Scroll* scroll = nullptr;
  PictureArea* area = nullptr;
  StatusLine* status = nullptr;
  Fl_Check_Button* box = nullptr;
  const std::string* pointedLine = nullptr;  // the frame under the pointer

  HandOver handOver{HeldPicture::Order::kRgb};
};

// The window up, for the awake calls, which FLTK makes without a context;
// nullptr once it is gone.
Shown* shown_window = nullptr;

void PictureArea::ZoomedRow(void* self, int x, int y, int width,
                            unsigned char* row) {
  const auto* area = static_cast<PictureArea*>(self);
  const HeldPicture& picture = area->shown_->picture;
  const int zoom = area->shown_->zoom;
  const unsigned char* from = picture.Row((area->top_ + y) / zoom);
  for (int i = 0, column = area->left_ + x; i < width; ++i, ++column) {
    const unsigned char* pixel = from + column / zoom * 3;
    row[0] = pixel[0];
    row[1] = pixel[1];
    row[2] = pixel[2];
    row += 3;
  }
}

void PictureArea::draw() {
  int cx, cy, cw, ch;
  fl_clip_box(x(), y(), w(), h(), cx, cy, cw, ch);
  if (cw <= 0 || ch <= 0 || shown_->picture.width() == 0) return;
  left_ = cx - x();
  top_ = cy - y();
  fl_draw_image(ZoomedRow, this, cx, cy, cw, ch, 3);
}

int PictureArea::handle(int event) {
  switch (event) {
    case FL_ENTER:  // asked for, so that moves follow
      return 1;
    case FL_MOVE:
      PointAt(shown_, Fl::event_x() - x(), Fl::event_y() - y());
      return 1;
    case FL_LEAVE:
      PointAt(shown_, -1, -1);
      return 1;
    case FL_MOUSEWHEEL:
      if (Fl::event_dy() != 0) {
        SetZoom(shown_, shown_->zoom + (Fl::event_dy() < 0 ? 1 : -1),
                Fl::event_x(), Fl::event_y());
      }
      return 1;
    default:
      return Fl_Widget::handle(event);
  }
}

// The zoom that fits the scrolled area as the window has it now.
int FittingZoom(const Shown& shown) {
  return FitZoom(shown.picture.width(), shown.picture.height(),
                 shown.scroll->w(), shown.scroll->h());
}

// Zooms so that the picture's point under (anchor_x, anchor_y), window
// pixels in the scrolled area, stays there where the scrolling allows.
void SetZoom(Shown* shown, int zoom, int anchor_x, int anchor_y) {
  Fl_Scroll* scroll = shown->scroll;
  zoom = std::clamp(
      zoom, 1, LargestZoom(shown->picture.width(), shown->picture.height()));
  const int width = shown->picture.width() * zoom;
  const int height = shown->picture.height() * zoom;
  const int x = ScrollForZoom(scroll->xposition(), anchor_x - scroll->x(),
                              shown->zoom, zoom);
  const int y = ScrollForZoom(scroll->yposition(), anchor_y - scroll->y(),
                              shown->zoom, zoom);
  shown->zoom = zoom;
  shown->area->resize(scroll->x() - scroll->xposition(),
                      scroll->y() - scroll->yposition(), width, height);
  scroll->scroll_to(std::clamp(x, 0, std::max(0, width - scroll->w())),
                    std::clamp(y, 0, std::max(0, height - scroll->h())));
  scroll->redraw();
  PointAt(shown, -1, -1);
}

void ZoomAtCentre(Shown* shown, int zoom) {
  SetZoom(shown, zoom, shown->scroll->x() + shown->scroll->w() / 2,
          shown->scroll->y() + shown->scroll->h() / 2);
}

// (x, y): zoomed pixels of the picture; outside it for none.
void PointAt(Shown* shown, int x, int y) {
  const std::string* line = shown->picture.LineAtZoomed(x, y, shown->zoom);
  if (line == shown->pointedLine) return;
  shown->pointedLine = line;
  ShowStatus(shown);
}

void ShowStatus(Shown* shown) {
  shown->status->SetText(shown->pointedLine != nullptr
                             ? *shown->pointedLine
                             : shown->picture.status());
}

int PictureWindow::handle(int event) {
  if (event != FL_KEYBOARD && event != FL_SHORTCUT) {
    return Fl_Double_Window::handle(event);
  }
  switch (ActionOfKey(Fl::event_text()[0])) {
    case KeyAction::kZoomIn:
      ZoomAtCentre(shown_, shown_->zoom + 1);
      return 1;
    case KeyAction::kZoomOut:
      ZoomAtCentre(shown_, shown_->zoom - 1);
      return 1;
    case KeyAction::kFit:
      ZoomAtCentre(shown_, FittingZoom(*shown_));
      return 1;
    case KeyAction::kPress:
      shown_->request->pressed(shown_->request->caller);
      return 1;
    default:
      return Fl_Double_Window::handle(event);
  }
}

// Takes what other threads handed over: a new picture and status line.
void ApplyHandedOver(void*) {
  Shown* shown = shown_window;
  if (shown == nullptr) return;
  const HandOver::Taken taken = shown->handOver.TakeInto(&shown->picture);
  if (taken != HandOver::Taken::kNoPicture) {
    shown->window->copy_label(shown->picture.title().c_str());
    // Refitted only for a picture of another size: the user's zoom stays.
    ZoomAtCentre(shown, taken == HandOver::Taken::kSameSize
                            ? shown->zoom
                            : FittingZoom(*shown));
    shown->area->redraw();
  }
  // The frames may have moved under the pointer.
  shown->pointedLine = nullptr;
  if (Fl::belowmouse() == shown->area) {
    PointAt(shown, Fl::event_x() - shown->area->x(),
            Fl::event_y() - shown->area->y());
  }
  ShowStatus(shown);
}

void HandOverPicture(void* window, const PictureWindowPicture* picture) {
  static_cast<Shown*>(window)->handOver.GivePicture(*picture);
  Fl::awake(ApplyHandedOver, nullptr);
}

void HandOverStatus(void* window, const char* text) {
  static_cast<Shown*>(window)->handOver.GiveStatus(text);
  Fl::awake(ApplyHandedOver, nullptr);
}

void OnClose(Fl_Widget*, void* data) {
  // FLTK also calls this for the Escape key, which must not close it.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  static_cast<Shown*>(data)->closed = true;
}

void OnButton(Fl_Widget*, void* data) {
  const PictureWindowRequest& request = *static_cast<Shown*>(data)->request;
  request.pressed(request.caller);
}

void OnBox(Fl_Widget* box, void* data) {
  const PictureWindowRequest& request = *static_cast<Shown*>(data)->request;
  request.ticked(request.caller,
                 static_cast<Fl_Check_Button*>(box)->value() ? 1 : 0);
}

// The window's widgets, sized for the first picture at the zoom that fits
// the screen, and centred on it.
void Build(Shown* shown) {
  int sx, sy, sw, sh;
  Fl::screen_work_area(sx, sy, sw, sh, 0);
  const HeldPicture& picture = shown->picture;
  const OpeningSize size =
      OpeningSizeFor(picture.width(), picture.height(), sw, sh);
  shown->zoom = size.zoom;
  const int width = size.width;
  const int area_height = size.areaHeight;
  const int height = area_height + kBarsHeight;

  shown->window = new PictureWindow(width, height, shown);
  shown->scroll = new Fl_Scroll(0, 0, width, area_height);
  shown->scroll->box(FL_FLAT_BOX);
  shown->scroll->color(kAroundColour);
  shown->area = new PictureArea(shown);
  shown->area->resize(0, 0, picture.width() * shown->zoom,
                      picture.height() * shown->zoom);
  shown->scroll->end();
  auto* button = new Fl_Button(6, area_height + 4, 120, kControlsHeight - 8,
                               shown->request->buttonLabel);
  button->labelsize(kTextSize);
  button->clear_visible_focus();
  button->callback(OnButton, shown);
  shown->box =
      new Fl_Check_Button(136, area_height + 4, width - 142,
                          kControlsHeight - 8, shown->request->boxLabel);
  shown->box->labelsize(kTextSize);
  shown->box->clear_visible_focus();
  shown->box->value(shown->request->boxTicked != 0);
  shown->box->callback(OnBox, shown);
  shown->status =
      new StatusLine(0, area_height + kControlsHeight, width, kStatusHeight);
  shown->window->end();
  shown->window->resizable(shown->scroll);
  shown->window->size_range(kSmallestWidth,
                            kSmallestPictureHeight + kBarsHeight);
  shown->window->position(sx + (sw - width) / 2, sy + (sh - height) / 2);
  shown->window->copy_label(picture.title().c_str());
  shown->window->callback(OnClose, shown);
  ShowStatus(shown);
}

int Show(const PictureWindowRequest& request) {
  std::string reason;
  if (!OpenFltkDisplay(request.abandon, request.caller, &reason)) {
    request.cannotShow(request.caller, reason.c_str());
    return kPictureWindowFailed;
  }
  // Makes Fl::awake work from other threads.
  Fl::lock();
  Shown shown;
  shown.request = &request;
  shown.picture.Take(*request.picture);
  Build(&shown);
  // The window owns its widgets.
  std::unique_ptr<PictureWindow> window(shown.window);
  shown_window = &shown;
  window->show();
  SetOwnerProcess(fl_display, fl_xid(window.get()));

  const PictureWindowControl control{&shown, HandOverPicture, HandOverStatus};
  request.opened(request.caller, &control);
  // Fl::wait() sleeps until the next event or awake call.
  while (!shown.closed) Fl::wait();
  request.closing(request.caller);
  shown_window = nullptr;
  window->hide();
  Fl::flush();
  XSync(fl_display, False);
  Fl::unlock();
  return kPictureWindowClosed;
}

}  // namespace
}  // namespace window

extern "C" __attribute__((visibility("default"))) int PictureWindowEntry1(
    const PictureWindowRequest* request) {
  return window::Show(*request);
}
