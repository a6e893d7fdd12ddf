// The byte-column encoder: eight pixels of one sprite row become a mask byte
// (bits reversed, leftmost pixel in bit 0) and a graphic byte (leftmost
// pixel in bit 7).
#ifndef SPRITES_BYTE_COLUMN_H_
#define SPRITES_BYTE_COLUMN_H_

#include <cstdint>

#include "common/image.h"

namespace sprites {

constexpr int kPixelsPerByte = 8;

struct BytePair {
  uint8_t mask;
  uint8_t graphic;
};

// The most byte columns a row of the image can have: a trimmed width rounds
// the sheet's width up to a whole byte column.
inline int MostByteColumns(const common::Image& image) {
  return (image.width() + kPixelsPerByte - 1) / kPixelsPerByte;
}

// What the encoders return when every pixel they read has a class.
constexpr int kNoWrongPixel = -1;

// Encodes the pixels x = left .. left + 7 of image row y into *pair. Without
// and_or the graphic marks dark pixels and the mask the sprite's own (dark
// and light) ones; with and_or the graphic marks light pixels and the mask
// the empty ones. Returns kNoWrongPixel, or the x of the first pixel of no
// class, leaving *pair alone then.
int EncodeByteColumn(const common::Image& image, int left, int y, bool and_or,
                     BytePair* pair);

// The row encoder: the same for the byte columns of row y from the one that
// holds from_x up to byte_columns - 1, into pairs[from_x / 8 ..
// byte_columns - 1], left to right. Returns kNoWrongPixel, or the x of the
// first pixel of no class at or right of from_x, the pairs of the columns
// before its own filled. Pixels left of from_x are not classified (the
// pair of their column is then of no use), so that a caller can go on
// behind a pixel of no class and find the next.
int EncodeRow(const common::Image& image, int y, int byte_columns, bool and_or,
              BytePair* pairs, int from_x = 0);

// Bit j moves to bit 7 - j.
uint8_t ReversedBits(uint8_t value);

}  // namespace sprites

#endif  // SPRITES_BYTE_COLUMN_H_
