#include "tiles/cell_encoder.h"

#include <cstring>

namespace tiles {

using common::GreenOf;

ClearAndSet OrderColours(const ColourPair& pair) {
  if (GreenOf(pair.second) > 127 || pair.second > pair.first) {
    return {pair.second, pair.first};
  }
  return {pair.first, pair.second};
}

void EncodeCell(int cx, int cy, const CellPixels& pixels,
                const ColourPair& pair, CellTables* tables) {
  ClearAndSet colours = OrderColours(pair);
  tables->Attribute(cx, cy) = AttributeByte(colours);
  if (pair.single) {
    // Flat areas are common in drawn sheets: every row is the same byte.
    tables->SetCellPixelBytes(cx, cy, pair.first == colours.set ? ~0ull : 0);
    return;
  }
  // Which pixels are set, one byte each, in a pass the compiler turns into
  // vector code; then each row's eight bytes are gathered into one by a
  // multiplication that moves the byte of column c to bit 7 - c (the terms
  // fall on distinct bits, so no carry disturbs them).
  uint8_t set[kCellPixels];
  for (int q = 0; q < kCellPixels; ++q) set[q] = pixels[q] == colours.set;
  uint64_t rows = 0;
  for (int r = 0; r < kCellSide; ++r) {
    uint64_t row;
    std::memcpy(&row, &set[r * kCellSide], sizeof(row));
    rows |= ((row * 0x8040201008040201u) >> 56) << (8 * r);
  }
  tables->SetCellPixelBytes(cx, cy, rows);
}

}  // namespace tiles
