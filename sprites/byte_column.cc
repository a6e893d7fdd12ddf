#include "sprites/byte_column.h"

#include <algorithm>

#include "sprites/pixel_class.h"

namespace sprites {

namespace {

struct ReversalTable {
  uint8_t of[256];
};

// Every byte reversed, worked out once at compile time: one lookup a byte
// column instead of eight steps.
constexpr ReversalTable MakeReversalTable() {
  ReversalTable table{};
  for (unsigned v = 0; v < 256; ++v) {
    unsigned value = v;
    unsigned result = 0;
    for (int j = 0; j < 8; ++j) {
      result = (result << 1) | (value & 1u);
      value >>= 1;
    }
    table.of[v] = static_cast<uint8_t>(result);
  }
  return table;
}
constexpr ReversalTable kReversed = MakeReversalTable();

// The class bits of eight pixels, the leftmost one's in bit 7 of each byte:
// dark pixels in bits 0-7, light ones in bits 8-15, empty ones in bits
// 16-23. The stride is a constant, so the compiler unrolls the pixels into
// loads at fixed offsets.
template <int kPixelBytes>
uint32_t StoredColumn(const uint8_t* p) {
  uint32_t column = 0;
  for (int i = 0; i < kPixelsPerByte; ++i) {
    column |= StoredClassBits(p + i * kPixelBytes) << (kPixelsPerByte - 1 - i);
  }
  return column;
}

}  // namespace

uint8_t ReversedBits(uint8_t value) { return kReversed.of[value]; }

namespace {

// The classes of eight pixels, leftmost in bit 7 of each: graphic marks the
// dark pixels, mask the dark and light ones, noClass the pixels that fit no
// class.
struct ByteColumnClasses {
  unsigned graphic;
  unsigned mask;
  unsigned noClass;
};

// The classes of a byte column from its class bits (see StoredColumn).
ByteColumnClasses ClassesOf(uint32_t column) {
  const unsigned dark = column & 0xFF;
  const unsigned light = (column >> 8) & 0xFF;
  return {dark, dark | light, ~(column | column >> 8 | column >> 16) & 0xFF};
}

// The classes of the pixels x = left .. left + 7 of image row y.
ByteColumnClasses ClassifyByteColumn(const common::Image& image, int left,
                                     int y) {
  // A byte column inside the image, as nearly all are, is read straight from
  // its row.
  uint32_t column = 0;
  if (left + kPixelsPerByte <= image.width()) {
    const uint8_t* p =
        image.Row(y) + static_cast<size_t>(left) * image.bytesPerPixel();
    column = image.bytesPerPixel() == common::Image::kRgbBytes
                 ? StoredColumn<common::Image::kRgbBytes>(p)
                 : StoredColumn<common::Image::kRgbAlphaBytes>(p);
  } else {
    for (int i = 0; i < kPixelsPerByte; ++i) {
      column |= ClassBits(SheetPixel(image, left + i, y))
                << (kPixelsPerByte - 1 - i);
    }
  }
  return ClassesOf(column);
}

// The pair of a byte column from its classes: kNoWrongPixel, or the x of
// its first pixel of no class, with *pair left alone.
int PairOf(const ByteColumnClasses& classes, int left, bool and_or,
           BytePair* pair) {
  if (classes.noClass != 0) {
    int i = 0;
    while ((classes.noClass & (0x80u >> i)) == 0) ++i;
    return left + i;
  }
  // Without and_or the graphic marks the dark pixels and the mask the
  // sprite's own; with it the graphic marks the light pixels and the mask
  // the empty ones.
  const unsigned own = classes.mask;
  pair->mask = ReversedBits(static_cast<uint8_t>(and_or ? own ^ 0xFF : own));
  pair->graphic =
      static_cast<uint8_t>(and_or ? own ^ classes.graphic : classes.graphic);
  return kNoWrongPixel;
}

// Byte columns first .. end - 1 of a row wholly inside the image, from the
// row's first pixel. The row's address and the bounds are locals: stores
// into the pairs could otherwise change them in the compiler's eyes, and it
// would read them again for every column.
template <int kPixelBytes>
int EncodeInside(const uint8_t* row, int first, int end, bool and_or,
                 BytePair* pairs) {
  for (int k = first; k < end; ++k) {
    const uint32_t column =
        StoredColumn<kPixelBytes>(row + k * kPixelsPerByte * kPixelBytes);
    const int wrong_x =
        PairOf(ClassesOf(column), k * kPixelsPerByte, and_or, &pairs[k]);
    if (wrong_x != kNoWrongPixel) return wrong_x;
  }
  return kNoWrongPixel;
}

}  // namespace

int EncodeByteColumn(const common::Image& image, int left, int y, bool and_or,
                     BytePair* pair) {
  return PairOf(ClassifyByteColumn(image, left, y), left, and_or, pair);
}

int EncodeRow(const common::Image& image, int y, int byte_columns, bool and_or,
              BytePair* pairs, int from_x) {
  int k = from_x / kPixelsPerByte;
  const int skipped = from_x % kPixelsPerByte;
  if (skipped != 0 && k < byte_columns) {
    // The column holding from_x, without the pixels left of it.
    ByteColumnClasses classes =
        ClassifyByteColumn(image, k * kPixelsPerByte, y);
    classes.noClass &= 0xFFu >> skipped;
    const int wrong_x = PairOf(classes, k * kPixelsPerByte, and_or, &pairs[k]);
    if (wrong_x != kNoWrongPixel) return wrong_x;
    ++k;
  }
  const int inside = std::min(byte_columns, image.width() / kPixelsPerByte);
  if (k < inside) {
    const int wrong_x = image.bytesPerPixel() == common::Image::kRgbBytes
                            ? EncodeInside<common::Image::kRgbBytes>(
                                  image.Row(y), k, inside, and_or, pairs)
                            : EncodeInside<common::Image::kRgbAlphaBytes>(
                                  image.Row(y), k, inside, and_or, pairs);
    if (wrong_x != kNoWrongPixel) return wrong_x;
    k = inside;
  }
  // A trimmed width may reach past the right edge: the last column or so.
  for (; k < byte_columns; ++k) {
    const int wrong_x =
        EncodeByteColumn(image, k * kPixelsPerByte, y, and_or, &pairs[k]);
    if (wrong_x != kNoWrongPixel) return wrong_x;
  }
  return kNoWrongPixel;
}

}  // namespace sprites
