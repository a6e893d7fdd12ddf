#include "tiles/cell_analysis.h"

namespace tiles {

namespace {

// The stride is a constant, so the compiler unrolls each row into plain
// loads at fixed offsets.
template <int kPixelBytes>
void ReadCellRows(const common::Image& image, int cx, int cy,
                  CellPixels* pixels) {
  for (int r = 0; r < kCellSide; ++r) {
    // One row pointer a pixel row: through PixelColour the compiler would
    // re-read the image's width after every store into *pixels.
    const uint8_t* p = image.Row(cy * kCellSide + r) +
                       static_cast<size_t>(cx) * kCellSide * kPixelBytes;
    for (int c = 0; c < kCellSide; ++c) {
      (*pixels)[r * kCellSide + c] =
          common::Image::StoredColour(p + c * kPixelBytes);
    }
  }
}

}  // namespace

void ReadCellPixels(const common::Image& image, int cx, int cy,
                    CellPixels* pixels) {
  if (image.bytesPerPixel() == common::Image::kRgbBytes) {
    ReadCellRows<common::Image::kRgbBytes>(image, cx, cy, pixels);
  } else {
    ReadCellRows<common::Image::kRgbAlphaBytes>(image, cx, cy, pixels);
  }
}

namespace {

// Every colour of the cell with its count, in order of first appearance.
void ListColours(const CellPixels& pixels, CellColours* colours) {
  int n = 0;
  for (int p = 0; p < kCellPixels; ++p) {
    int k = 0;
    while (k < n && colours->entries[k].colour != pixels[p]) ++k;
    if (k == n) {
      colours->entries[n] = {pixels[p], 0};
      ++n;
    }
    ++colours->entries[k].count;
  }
  colours->n = n;
}

}  // namespace

bool AnalyseCell(const CellPixels& pixels, CellColours* colours,
                 ColourPair* pair) {
  // Nearly every cell of a sheet keeps to two colours, so they are counted
  // and checked in passes without branches on the pixels, which the
  // compiler turns into vector code; only a cell of more colours is listed
  // one colour at a time.
  const Colour first = pixels[0];
  int first_count = 0;
  for (int q = 0; q < kCellPixels; ++q) first_count += pixels[q] == first;
  if (first_count == kCellPixels) {
    colours->entries[0] = {first, kCellPixels};
    colours->n = 1;
    *pair = {first, 0, true};
    return true;
  }
  int p = 1;
  while (pixels[p] == first) ++p;  // ends: some pixel differs
  const Colour second = pixels[p];
  int second_count = 0;
  for (int q = 0; q < kCellPixels; ++q) second_count += pixels[q] == second;
  if (first_count + second_count != kCellPixels) {
    ListColours(pixels, colours);
    return false;
  }
  colours->entries[0] = {first, first_count};
  colours->entries[1] = {second, second_count};
  colours->n = 2;
  *pair = {first, second};
  return true;
}

}  // namespace tiles
