// A decoded sheet: width, height and one stored pixel per position, read back
// as colour values. Owned by the run; converters only read it.
#ifndef COMMON_IMAGE_H_
#define COMMON_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/colour.h"

namespace common {

// Largest width or height an image may have; larger headers are refused.
constexpr int kMaxImageSide = 32767;

class Image {
 public:
  // A stored pixel is its red, green and blue bytes, in this order, followed
  // by its alpha byte in an image decoded with an alpha channel.
  static constexpr int kRgbBytes = 3;
  static constexpr int kRgbAlphaBytes = 4;
  static constexpr int kRed = 0;
  static constexpr int kGreen = 1;
  static constexpr int kBlue = 2;
  static constexpr int kAlpha = 3;  // in a store of kRgbAlphaBytes only

  Image() = default;

  // Gives the image a zero-filled store of width x height pixels of
  // bytes_per_pixel (kRgbBytes or kRgbAlphaBytes) each, dropping any earlier
  // one. Returns false (and leaves an empty image) when the store cannot be
  // allocated or an argument is out of range. Sides must be 0 to
  // kMaxImageSide.
  bool Allocate(int width, int height, int bytes_per_pixel = kRgbBytes);

  // Drops the store: width and height read 0 again.
  void Clear();

  // Gives the image a store of its own holding the other's pixels; false
  // (and an empty image) when it cannot be allocated.
  bool CopyFrom(const Image& other);

  int width() const { return width_; }
  int height() const { return height_; }
  bool loaded() const { return pixels_ != nullptr; }
  int bytesPerPixel() const { return bytesPerPixel_; }

  // Callers keep 0 <= x < width and 0 <= y < height. The alpha byte is
  // never part of the value.
  Colour PixelColour(int x, int y) const {
    return StoredColour(Row(y) + static_cast<size_t>(x) * bytesPerPixel_);
  }

  // The alpha of the pixel at (x, y), under the same bounds: 0 fully
  // transparent, 255 opaque; 255 for every pixel of an image decoded
  // without alpha.
  uint8_t PixelAlpha(int x, int y) const {
    if (bytesPerPixel_ != kRgbAlphaBytes) return 255;
    return Row(y)[static_cast<size_t>(x) * kRgbAlphaBytes + kAlpha];
  }

  // The colour value of one stored pixel, for callers that walk a row
  // themselves. The four bytes from the pixel on are composed as one word,
  // which compilers turn into a single load, and the fourth (alpha, or the
  // next pixel's red) is masked off; the store keeps a spare byte behind
  // its last pixel for it.
  static Colour StoredColour(const uint8_t* pixel) {
    const uint32_t word = static_cast<uint32_t>(pixel[0]) |
                          static_cast<uint32_t>(pixel[1]) << 8 |
                          static_cast<uint32_t>(pixel[2]) << 16 |
                          static_cast<uint32_t>(pixel[3]) << 24;
    return word & 0xFFFFFFu;
  }

  // Stores the colour's red, green and blue at (x, y), under the bounds of
  // PixelColour; an alpha byte stays as it is.
  void SetPixelColour(int x, int y, Colour colour) {
    uint8_t* pixel = MutableRow(y) + static_cast<size_t>(x) * bytesPerPixel_;
    pixel[kRed] = static_cast<uint8_t>(RedOf(colour));
    pixel[kGreen] = static_cast<uint8_t>(GreenOf(colour));
    pixel[kBlue] = static_cast<uint8_t>(BlueOf(colour));
  }

  // Rows of width stored pixels, one after the other; the decoder writes
  // them.
  uint8_t* MutableRow(int y) {
    return pixels_.get() + static_cast<size_t>(y) * rowBytes_;
  }
  const uint8_t* Row(int y) const {
    return pixels_.get() + static_cast<size_t>(y) * rowBytes_;
  }

 private:
  // Frees a store of the size it was given.
  class StoreDeleter {
   public:
    StoreDeleter() : bytes_(0) {}
    explicit StoreDeleter(size_t bytes) : bytes_(bytes) {}
    void operator()(uint8_t* store) const;

   private:
    size_t bytes_;
  };

  int width_ = 0;
  int height_ = 0;
  int bytesPerPixel_ = kRgbBytes;
  size_t rowBytes_ = 0;
  std::unique_ptr<uint8_t[], StoreDeleter> pixels_;
};

}  // namespace common

#endif  // COMMON_IMAGE_H_
