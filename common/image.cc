#include "common/image.h"

#include <cstring>

#include "common/platform.h"

namespace common {

// The last pixel's colour is read as a whole word (see StoredColour).
constexpr size_t kSpareBytes = sizeof(uint32_t) - Image::kRgbBytes;

bool Image::Allocate(int width, int height, int bytes_per_pixel) {
  Clear();
  if (width < 0 || height < 0 || width > kMaxImageSide ||
      height > kMaxImageSide ||
      (bytes_per_pixel != kRgbBytes && bytes_per_pixel != kRgbAlphaBytes)) {
    return false;
  }
  const size_t row_bytes = static_cast<size_t>(width) * bytes_per_pixel;
  const size_t bytes = row_bytes * static_cast<size_t>(height) + kSpareBytes;
  // Pages are only given memory when written, so rows a damaged file never
  // delivers cost none.
  uint8_t* store = AllocateZeroed(bytes);
  if (store == nullptr) return false;
  pixels_ = decltype(pixels_)(store, StoreDeleter(bytes));
  width_ = width;
  height_ = height;
  bytesPerPixel_ = bytes_per_pixel;
  rowBytes_ = row_bytes;
  return true;
}

bool Image::CopyFrom(const Image& other) {
  if (!Allocate(other.width_, other.height_, other.bytesPerPixel_)) {
    return false;
  }
  if (rowBytes_ > 0 && height_ > 0) {
    std::memcpy(pixels_.get(), other.pixels_.get(), rowBytes_ * height_);
  }
  return true;
}

void Image::Clear() {
  pixels_.reset();
  width_ = 0;
  height_ = 0;
  bytesPerPixel_ = kRgbBytes;
  rowBytes_ = 0;
}

void Image::StoreDeleter::operator()(uint8_t* store) const {
  FreeZeroed(store, bytes_);
}

}  // namespace common
