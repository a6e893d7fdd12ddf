// What the picture window does the same on every platform: its bars'
// sizes, the zoom that fits, the zoom steps, and its own copy of the
// picture with the frames the pointer can point at.
#ifndef WINDOW_PICTURE_VIEW_H_
#define WINDOW_PICTURE_VIEW_H_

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

}  // namespace window

#endif  // WINDOW_PICTURE_VIEW_H_
