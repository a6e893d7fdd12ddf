/*
 * Holds the picture as packed red, green and blue bytes and draws on it. Every call ends in Set,
 * which drops points outside the canvas. Fill clips its rectangle first; Frame builds a black
 * line, a coloured band and an inner black line from the local Band helper. Text draws each font
 * pixel as a scale × scale Fill.
 */
#include "check/picture_canvas.h"

#include <algorithm>

#include "check/picture_font.h"

namespace check {

Canvas::Canvas(int width, int height, Rgb background)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height * 3) {
  // The byte vector starts at zero, so this fill is what gives every pixel the background.
  Fill({0, 0, width, height}, background);
}

void Canvas::Fill(Rect r, Rgb rgb) {
  // A rectangle with negative size, or lying wholly off the canvas, leaves right ≤ left or bottom
  // ≤ top, and nothing is drawn.
  const int left = std::max(r.x, 0);
  const int top = std::max(r.y, 0);
  const int right = std::min(r.x + r.width, width_);
  const int bottom = std::min(r.y + r.height, height_);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) Set(x, y, rgb);
  }
}

namespace {

// The band of thickness t just inside the rectangle's edge.
void Band(Canvas* canvas, Rect r, int t, Rgb rgb) {
  // Caps the thickness at half of each side, rounded up, so opposite bands meet instead of
  // spilling past. Width 3 with t 5 gives t 2.
  t = std::min({t, (r.width + 1) / 2, (r.height + 1) / 2});
  canvas->Fill({r.x, r.y, r.width, t}, rgb);
  canvas->Fill({r.x, r.y + r.height - t, r.width, t}, rgb);
  canvas->Fill({r.x, r.y, t, r.height}, rgb);
  canvas->Fill({r.x + r.width - t, r.y, t, r.height}, rgb);
}

}  // namespace

void Canvas::Frame(Rect r, int thickness, Rgb rgb) {
  Band(this, r, 1, 0x000000);
  Band(this, {r.x + 1, r.y + 1, r.width - 2, r.height - 2}, thickness, rgb);
  const int inner = 1 + thickness;
  // The inner black line is drawn only if room is left inside the band. With thickness 2, inner is
  // 3, so the rectangle must be wider and taller than 6.
  if (r.width > 2 * inner && r.height > 2 * inner) {
    Band(this,
         {r.x + inner, r.y + inner, r.width - 2 * inner, r.height - 2 * inner},
         1, 0x000000);
  }
}

void Canvas::Hatch(Rect r, int spacing, Rgb rgb) {
  const int left = std::max(r.x, 0);
  const int top = std::max(r.y, 0);
  const int right = std::min(r.x + r.width, width_);
  const int bottom = std::min(r.y + r.height, height_);
  const int half = std::max(1, spacing / 4);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // Pixels on one anti-diagonal share x + y. With spacing 8, half is 2, giving stripes two
      // pixels thick, eight apart.
      if ((x + y) % spacing < half) Set(x, y, rgb);
    }
  }
}

void Canvas::Text(int x, int y, std::string_view text, int scale, Rgb rgb) {
  for (char c : text) {
    const Glyph& glyph = GlyphOf(c);
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        // Bit 4 is the leftmost pixel, so column 0 tests 0x10 and column 4 tests 0x01.
        if (glyph.rows[row] & (0x10 >> column)) {
          Fill({x + column * scale, y + row * scale, scale, scale}, rgb);
        }
      }
    }
    // Leaves one blank font column between letters, matching TextWidth.
    x += (kGlyphWidth + 1) * scale;
  }
}

int Canvas::TextWidth(std::string_view text, int scale) {
  return static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale;
}

int Canvas::TextHeight(int scale) { return kGlyphHeight * scale; }

}  // namespace check
