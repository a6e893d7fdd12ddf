// An RGB picture being drawn: rectangles, frames, hatching and text. Every
// drawing call clips to the canvas.
#ifndef CHECK_PICTURE_CANVAS_H_
#define CHECK_PICTURE_CANVAS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace check {

// 0xRRGGBB, as written in paint programs (unlike common::Colour).
using Rgb = uint32_t;

struct Rect {
  int x;
  int y;
  int width;
  int height;
};

class Canvas {
 public:
  // A canvas of the given size filled with background.
  Canvas(int width, int height, Rgb background);

  int width() const { return width_; }
  int height() const { return height_; }
  // Rows of width x 3 bytes, red, green, blue.
  const uint8_t* Row(int y) const {
    return pixels_.data() + static_cast<size_t>(y) * width_ * 3;
  }

  void Set(int x, int y, Rgb rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 3;
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
  }

  void Fill(Rect r, Rgb rgb);
  // A band of the given thickness inside the rectangle's edge, with a
  // one-pixel black line on both sides of it, so that it shows on any
  // colour.
  void Frame(Rect r, int thickness, Rgb rgb);
  // Diagonal lines every spacing pixels across the rectangle.
  void Hatch(Rect r, int spacing, Rgb rgb);
  // Text in the built-in 5 x 7 font, each font pixel scale x scale, with
  // its top-left corner at (x, y). Letters without a glyph show as a box.
  void Text(int x, int y, std::string_view text, int scale, Rgb rgb);
  static int TextWidth(std::string_view text, int scale);
  static int TextHeight(int scale);

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace check

#endif  // CHECK_PICTURE_CANVAS_H_
