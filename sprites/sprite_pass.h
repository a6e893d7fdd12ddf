// The sprite pass: every sprite of a sheet from the top down, as the
// scanner finds and trims it, and every row of it that is written, encoded
// a row at a time. The sprite converter and the sheet checker both walk a
// sheet with it and differ only in what they do with each sprite and row.
#ifndef SPRITES_SPRITE_PASS_H_
#define SPRITES_SPRITE_PASS_H_

#include <algorithm>
#include <cstddef>
#include <vector>

#include "common/image.h"
#include "common/run_options.h"
#include "sprites/byte_column.h"
#include "sprites/sprite_scanner.h"

namespace sprites {

// The encoded columns of a sprite's rows that lie in the image: 0 to this
// minus 1. A trimmed width may pass the right edge; the columns there read
// as empty and are not asked of the image.
inline int EncodedImageColumns(const common::Image& image,
                               const SpriteExtent& extent) {
  return std::min(extent.byteColumns() * kPixelsPerByte, image.width());
}

// One written row of a sprite as the pass hands it on; valid during the
// call only.
struct SpriteRow {
  const SpriteExtent& extent;
  int y;                       // the image row
  int wrongX;                  // kNoWrongPixel, or its first pixel of no class
  common::Colour wrongColour;  // that pixel's colour
  const BytePair* pairs;       // extent.byteColumns() pairs when wrongX is
                               // kNoWrongPixel; those left of wrongX otherwise
};

// Scans the image (open for pixel reading) with the options' trims and
// calls sprite(extent) for every sprite, then row(sprite_row) for each of its
// rows from the first output row down, encoded with the options' andOr.
// Stops after the first row call that returns false, and returns false
// then; true when the sheet is finished.
template <typename Sprite, typename Row>
bool RunSpritePass(const common::Image& image,
                   const common::RunOptions& options, Sprite&& sprite,
                   Row&& row) {
  SpriteScanner scanner(image, options.cutRight, options.cutUp);
  std::vector<BytePair> pairs(static_cast<size_t>(MostByteColumns(image)));
  SpriteExtent extent;
  while (scanner.Next(&extent)) {
    sprite(extent);
    for (int r = extent.firstOutputRow; r < extent.height; ++r) {
      const int y = extent.top + r;
      const int wrong_x = EncodeRow(image, y, extent.byteColumns(),
                                    options.andOr, pairs.data());
      const common::Colour wrong_colour =
          wrong_x == kNoWrongPixel ? 0 : image.PixelColour(wrong_x, y);
      if (!row(SpriteRow{extent, y, wrong_x, wrong_colour, pairs.data()})) {
        return false;
      }
    }
  }
  return true;
}

// Calls wrong(x) for every pixel of no class in the row, from the left:
// from the first one the pass found, the row encoder goes on behind each
// one found. pairs is scratch room for MostByteColumns(image) pairs.
template <typename Wrong>
void ForEachWrongPixel(const common::Image& image, const SpriteRow& row,
                       BytePair* pairs, Wrong&& wrong) {
  for (int x = row.wrongX; x != kNoWrongPixel;
       x = EncodeRow(image, row.y, row.extent.byteColumns(), false, pairs,
                     x + 1)) {
    wrong(x);
  }
}

}  // namespace sprites

#endif  // SPRITES_SPRITE_PASS_H_
