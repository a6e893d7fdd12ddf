// A 5 x 7 bitmap font of capital letters, digits and a few signs, for the
// picture's legend.
#ifndef CHECK_PICTURE_FONT_H_
#define CHECK_PICTURE_FONT_H_

#include <cstdint>

namespace check {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Row 0 is the top; bit 4 of a row is its leftmost pixel.
struct Glyph {
  uint8_t rows[kGlyphHeight];
};

// The glyph of c; lower-case letters share the capitals' glyphs, and a
// character without one shows as a box.
const Glyph& GlyphOf(char c);

}  // namespace check

#endif  // CHECK_PICTURE_FONT_H_
