// What the picture window does the same on every platform: its bars'
// sizes, its size when it opens, the zoom that fits, the scrolled place
// kept across a zoom, its keys, its own copy of the picture with the frames
// the pointer can point at, and the pictures other threads hand over.
#ifndef WINDOW_PICTURE_VIEW_H_
#define WINDOW_PICTURE_VIEW_H_

#include <mutex>
#include <string>
#include <vector>

#include "common/picture_window_entry.h"

namespace window {

constexpr int kControlsHeight = 30;  // the button and the box
constexpr int kStatusHeight = 22;    // the status line, at the bottom
constexpr int kBarsHeight = kControlsHeight + kStatusHeight;
constexpr int kSmallestWidth = 360;  // room for the button and the box
constexpr int kSmallestPictureHeight = 100;
// Room left on the screen for the window's frame and title.
constexpr int kScreenMargin = 48;
constexpr int kLargestZoom = 64;
// The zoomed picture stays below the 16-bit coordinates of X and GDI.
constexpr int kLargestZoomedSide = 32000;

// The largest whole zoom at which the picture fits the area, from 1 to the
// largest zoom the picture allows.
int FitZoom(int width, int height, int area_width, int area_height);
// The largest zoom the picture allows: kLargestZoom or less, so that its
// zoomed sides stay below kLargestZoomedSide.
int LargestZoom(int width, int height);

// The window when it opens: the zoom that fits the first picture in the
// screen's work area less a margin, and the inner size, the picture area
// that high above the bars, at least the smallest.
struct OpeningSize {
  int zoom;
  int width;
  int areaHeight;
};
OpeningSize OpeningSizeFor(int width, int height, int screen_width,
                           int screen_height);

// The scrolled place, in zoomed pixels, that keeps the picture's point at
// anchor (pixels from the area's edge) where it was, from one zoom to
// another.
int ScrollForZoom(int scroll, int anchor, int from_zoom, int to_zoom);

// What a typed character does: + (or =) and - zoom, 0 fits, R in either
// case presses the button.
enum class KeyAction { kNone, kZoomIn, kZoomOut, kFit, kPress };
KeyAction ActionOfKey(int character);

// The picture a window shows: its own copy, refilled in place, so that a
// new picture of the size of the last takes no more memory.
class HeldPicture {
 public:
  enum class Order { kRgb, kBgrx };  // 3 bytes a pixel, or 4 as GDI has them

  explicit HeldPicture(Order order) : order_(order) {}

  void Take(const PictureWindowPicture& picture);
  void Swap(HeldPicture& other);

  int width() const { return width_; }
  int height() const { return height_; }
  const unsigned char* Row(int y) const {
    return pixels_.data() + static_cast<size_t>(y) * width_ * BytesPerPixel();
  }
  int BytesPerPixel() const { return order_ == Order::kRgb ? 3 : 4; }
  const std::string& title() const { return title_; }
  const std::string& status() const { return status_; }
  void SetStatus(const char* text) { status_ = text; }

  // The line of the first frame that holds picture pixel (x, y); nullptr
  // for none.
  const std::string* LineAt(int x, int y) const;
  // The same for the pixel (x, y) of the picture at zoom; nullptr for a
  // pixel outside it.
  const std::string* LineAtZoomed(int x, int y, int zoom) const {
    return x < 0 || y < 0 ? nullptr : LineAt(x / zoom, y / zoom);
  }

 private:
  struct Frame {
    int x, y, width, height;
    std::string line;
  };

  Order order_;
  int width_ = 0;
  int height_ = 0;
  std::vector<unsigned char> pixels_;
  std::string title_;
  std::string status_;
  std::vector<Frame> frames_;
};

// What other threads hand a window: the last picture and status line, kept
// until the window's thread takes them. Safe from any thread.
class HandOver {
 public:
  explicit HandOver(HeldPicture::Order order) : pending_(order) {}

  void GivePicture(const PictureWindowPicture& picture);
  void GiveStatus(const char* text);

  enum class Taken { kNoPicture, kSameSize, kOtherSize };
  // Puts what waits into *shown: a new picture, or the status line, which
  // a newer picture's replaces. Says whether a picture came, and whether it
  // has the last one's size. The last picture's memory serves the next.
  Taken TakeInto(HeldPicture* shown);

 private:
  std::mutex lock_;
  HeldPicture pending_;
  bool pictureWaits_ = false;
  std::string status_;
  bool statusWaits_ = false;
};

}  // namespace window

#endif  // WINDOW_PICTURE_VIEW_H_
