// Turns an analysed cell into eight pixel bytes (one bit per pixel) and one
// attribute byte naming its two colours, stored in the two cell tables.
#ifndef TILES_CELL_ENCODER_H_
#define TILES_CELL_ENCODER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tiles/attribute.h"
#include "tiles/cell_analysis.h"

namespace tiles {

// The pixel bytes of every cell, addressed by cell column and absolute
// pixel row, and the attribute byte of every cell. Zero-filled at creation.
class CellTables {
 public:
  CellTables(int cells_across, int cells_down)
      : cellsAcross_(cells_across),
        pixelBytes_(static_cast<size_t>(cells_across) * cells_down * kCellSide),
        attributes_(static_cast<size_t>(cells_across) * cells_down) {}

  uint8_t PixelByte(int cx, int pixel_row) const {
    return pixelBytes_[static_cast<size_t>(pixel_row) * cellsAcross_ + cx];
  }
  uint8_t& PixelByte(int cx, int pixel_row) {
    return pixelBytes_[static_cast<size_t>(pixel_row) * cellsAcross_ + cx];
  }
  // Stores the eight pixel bytes of cell (cx, cy), byte r of rows in its
  // pixel row r: one address, then a fixed step, where eight stores through
  // PixelByte would each reload the table's address.
  void SetCellPixelBytes(int cx, int cy, uint64_t rows) {
    uint8_t* out = &PixelByte(cx, cy * kCellSide);
    const size_t step = static_cast<size_t>(cellsAcross_);
    for (int r = 0; r < kCellSide; ++r) {
      out[r * step] = static_cast<uint8_t>(rows >> (8 * r));
    }
  }
  uint8_t Attribute(int cx, int cy) const {
    return attributes_[static_cast<size_t>(cy) * cellsAcross_ + cx];
  }
  uint8_t& Attribute(int cx, int cy) {
    return attributes_[static_cast<size_t>(cy) * cellsAcross_ + cx];
  }

 private:
  int cellsAcross_;
  std::vector<uint8_t> pixelBytes_;
  std::vector<uint8_t> attributes_;
};

// Which colour of the pair is cleared and which is set: the second colour
// is cleared when its green is above 127 or its value is the greater.
ClearAndSet OrderColours(const ColourPair& pair);

// Fills the eight pixel bytes and the attribute byte of cell (cx, cy).
void EncodeCell(int cx, int cy, const CellPixels& pixels,
                const ColourPair& pair, CellTables* tables);

// Whether the pixel of column c (0-7, from the left) of a cell row is a 1
// bit, a pixel of the set colour, in its pixel byte: the leftmost pixel is
// bit 7.
inline bool PixelIsSet(uint8_t pixel_byte, int c) {
  return ((pixel_byte >> (kCellSide - 1 - c)) & 1) != 0;
}

}  // namespace tiles

#endif  // TILES_CELL_ENCODER_H_
