/*
 * Computes the picture window's zoom, opening size and scroll position across zooms, maps typed
 * characters to actions, and keeps the window's own copy of a picture. HandOver keeps a pending
 * HeldPicture under a mutex. Other threads fill it through GivePicture and GiveStatus, and the
 * window's thread calls TakeInto, which swaps the pending copy with the shown one, so both buffers
 * are refilled in place.
 */
#include "window/picture_view.h"

#include <algorithm>
#include <cstdint>

namespace window {

int LargestZoom(int width, int height) {
  // The 1 keeps an empty picture from dividing by zero; a 1000-pixel side allows 32000 / 1000 =
  // 32.
  const int side = std::max({width, height, 1});
  return std::max(1, std::min(kLargestZoom, kLargestZoomedSide / side));
}

int FitZoom(int width, int height, int area_width, int area_height) {
  // Whole zooms only: 64 x 48 in 976 x 668 fits 15 across and 13 down, so 13.
  const int across = area_width / std::max(width, 1);
  const int down = area_height / std::max(height, 1);
  return std::max(1, std::min({across, down, LargestZoom(width, height)}));
}

OpeningSize OpeningSizeFor(int width, int height, int screen_width,
                           int screen_height) {
  const int room_width = screen_width - kScreenMargin;
  const int room_height = screen_height - kScreenMargin - kBarsHeight;
  const int zoom = FitZoom(width, height, room_width, room_height);
  // The zoomed picture is clipped to the room but raised to the minimum; 4 x 2 at zoom 64 is 256
  // wide, raised to 360.
  return {
      zoom, std::max(kSmallestWidth, std::min(room_width, width * zoom)),
      std::max(kSmallestPictureHeight, std::min(room_height, height * zoom))};
}

int ScrollForZoom(int scroll, int anchor, int from_zoom, int to_zoom) {
  // The 64-bit sum keeps the product from overflowing; (100 + 30) * 4 / 2 - 30 = 230.
  return static_cast<int>((int64_t{scroll} + anchor) * to_zoom / from_zoom -
                          anchor);
}

KeyAction ActionOfKey(int character) {
  switch (character) {
    case '+':
    case '=':
      return KeyAction::kZoomIn;
    case '-':
      return KeyAction::kZoomOut;
    case '0':
      return KeyAction::kFit;
    case 'r':
    case 'R':
      return KeyAction::kPress;
    default:
      return KeyAction::kNone;
  }
}

void HeldPicture::Take(const PictureWindowPicture& picture) {
  width_ = std::max(picture.width, 0);
  height_ = std::max(picture.height, 0);
  const size_t count = static_cast<size_t>(width_) * height_;
  pixels_.resize(count * BytesPerPixel());
  const unsigned char* from = picture.pixels;
  unsigned char* to = pixels_.data();
  // The source advances by its channel count, so a fourth input byte is skipped; kBgrx writes a
  // zero fourth byte.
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
  // The first match wins, so earlier frames lie over later ones; right and bottom edges are
  // outside.
  for (const Frame& frame : frames_) {
    if (x >= frame.x && x < frame.x + frame.width && y >= frame.y &&
        y < frame.y + frame.height) {
      return &frame.line;
    }
  }
  return nullptr;
}

void HandOver::GivePicture(const PictureWindowPicture& picture) {
  std::lock_guard<std::mutex> hold(lock_);
  pending_.Take(picture);
  pictureWaits_ = true;
  // A new picture carries its own status, which drops any status given before it.
  statusWaits_ = false;
}

void HandOver::GiveStatus(const char* text) {
  std::lock_guard<std::mutex> hold(lock_);
  status_ = text;
  statusWaits_ = true;
}

HandOver::Taken HandOver::TakeInto(HeldPicture* shown) {
  std::lock_guard<std::mutex> hold(lock_);
  Taken taken = Taken::kNoPicture;
  if (pictureWaits_) {
    shown->Swap(pending_);
    // After the swap pending_ holds the previously shown picture, so this compares the old size
    // with the new one.
    taken = pending_.width() == shown->width() &&
                    pending_.height() == shown->height()
                ? Taken::kSameSize
                : Taken::kOtherSize;
  }
  if (statusWaits_) shown->SetStatus(status_.c_str());
  pictureWaits_ = statusWaits_ = false;
  return taken;
}

}  // namespace window
