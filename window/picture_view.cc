#include "window/picture_view.h"

#include <algorithm>

namespace window {

int LargestZoom(int width, int height) {
  const int side = std::max({width, height, 1});
  return std::max(1, std::min(kLargestZoom, kLargestZoomedSide / side));
}

int FitZoom(int width, int height, int area_width, int area_height) {
  const int across = area_width / std::max(width, 1);
  const int down = area_height / std::max(height, 1);
  return std::max(1, std::min({across, down, LargestZoom(width, height)}));
}

void HeldPicture::Take(const PictureWindowPicture& picture) {
  width_ = std::max(picture.width, 0);
  height_ = std::max(picture.height, 0);
  const size_t count = static_cast<size_t>(width_) * height_;
  pixels_.resize(count * BytesPerPixel());
  const unsigned char* from = picture.pixels;
  unsigned char* to = pixels_.data();
  for (size_t i = 0; i < count; ++i, from += picture.channels) {
    if (order_ == Order::kRgb) {
      *to++ = from[0];
      *to++ = from[1];
      *to++ = from[2];
    } else {
      *to++ = from[2];
      *to++ = from[1];
      *to++ = from[0];
      *to++ = 0;
    }
  }
  title_ = picture.title != nullptr ? picture.title : "";
  status_ = picture.status != nullptr ? picture.status : "";
  frames_.resize(picture.frameCount);
  for (size_t i = 0; i < picture.frameCount; ++i) {
    const PictureWindowFrame& frame = picture.frames[i];
    frames_[i].x = frame.x;
    frames_[i].y = frame.y;
    frames_[i].width = frame.width;
    frames_[i].height = frame.height;
    frames_[i].line = frame.line != nullptr ? frame.line : "";
  }
}

void HeldPicture::Swap(HeldPicture& other) {
  std::swap(order_, other.order_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  pixels_.swap(other.pixels_);
  title_.swap(other.title_);
  status_.swap(other.status_);
  frames_.swap(other.frames_);
}

const std::string* HeldPicture::LineAt(int x, int y) const {
  for (const Frame& frame : frames_) {
    if (x >= frame.x && x < frame.x + frame.width && y >= frame.y &&
        y < frame.y + frame.height) {
      return &frame.line;
    }
  }
  return nullptr;
}

}  // namespace window
