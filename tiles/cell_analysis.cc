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

void ReadCellAlphas(const common::Image& image, int cx, int cy,
                    CellAlphas* alphas) {
  constexpr int kPixelBytes = common::Image::kRgbAlphaBytes;
  for (int r = 0; r < kCellSide; ++r) {
    const uint8_t* p = image.Row(cy * kCellSide + r) +
                       static_cast<size_t>(cx) * kCellSide * kPixelBytes;
    for (int c = 0; c < kCellSide; ++c) {
      (*alphas)[r * kCellSide + c] = p[c * kPixelBytes + common::Image::kAlpha];
    }
  }
}

bool AnalyseCell(const CellPixels& pixels, ColourTally* colours,
                 ColourPair* pair) {
  // Nearly every cell of a sheet keeps to two colours, so they are counted
  // and checked in passes without branches on the pixels, which the
  // compiler turns into vector code; only a cell of more colours is tallied
  // one pixel at a time.
  colours->Clear();
  const Colour first = pixels[0];
  int first_count = 0;
  for (int q = 0; q < kCellPixels; ++q) first_count += pixels[q] == first;
  if (first_count == kCellPixels) {
    colours->AddNew(first, kCellPixels);
    *pair = {first, 0, true};
    return true;
  }
  int p = 1;
  while (pixels[p] == first) ++p;  // ends: some pixel differs
  const Colour second = pixels[p];
  int second_count = 0;
  for (int q = 0; q < kCellPixels; ++q) second_count += pixels[q] == second;
  if (first_count + second_count != kCellPixels) {
    for (int q = 0; q < kCellPixels; ++q) colours->Add(pixels[q]);
    return false;
  }
  colours->AddNew(first, first_count);
  colours->AddNew(second, second_count);
  *pair = {first, second};
  return true;
}

}  // namespace tiles
