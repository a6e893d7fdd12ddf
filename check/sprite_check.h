// The check of a sprite sheet, made with the sprite converter's own scanner
// and pixel classes under the same options: every pixel of no class that
// would be encoded, and what the conversion would lose or alter without
// stopping.
#ifndef CHECK_SPRITE_CHECK_H_
#define CHECK_SPRITE_CHECK_H_

#include <cstdint>

#include "check/report.h"
#include "common/image.h"
#include "common/run_options.h"
#include "sprites/pixel_class.h"
#include "sprites/sprite_pass.h"

namespace check {

// Scans the image (open for pixel reading) with the options' trims, notes
// every sprite in report->sprites and adds the findings:
//   kColour       runs along a row of encoded pixels of no class, in the
//                 converter's order (sprites top down, rows top down, left
//                 to right);
//   kNearMarker   a marker-column pixel of a sprite row that looks like a
//                 marker but misses a threshold (LooksLikeMarker);
//   kColumnsNotEncoded
//                 per sprite, the non-empty pixels of the columns right of
//                 its last byte column (only without cutRight, which keeps
//                 them);
//   kNarrowSheet  a sheet less than 8 pixels wide without cutRight: no byte
//                 column at all (then no kColumnsNotEncoded);
//   kTransparentDark, kTransparentLight
//                 per sprite, the encoded fully transparent pixels that
//                 count as dark (light) by the colour stored under them.
void CheckSprites(const common::Image& image, const common::RunOptions& options,
                  Report* report);

// Calls pixel(x, y, colour, alpha, pixel_class) for every encoded pixel of
// the sprite that lies in the image, rows from its first output row down,
// each from the left, and row_end(y) after each row.
template <typename Pixel, typename RowEnd>
void ForEachEncodedPixel(const common::Image& image,
                         const sprites::SpriteExtent& extent, Pixel&& pixel,
                         RowEnd&& row_end) {
  const int right = sprites::EncodedImageColumns(image, extent);
  for (int r = extent.firstOutputRow; r < extent.height; ++r) {
    const int y = extent.top + r;
    for (int x = 0; x < right; ++x) {
      const common::Colour colour = image.PixelColour(x, y);
      const uint8_t alpha = image.PixelAlpha(x, y);
      pixel(x, y, colour, alpha, sprites::ClassOf(colour));
    }
    row_end(y);
  }
}

// No marker, but green at least 96 and at least 64 above both red and blue:
// a strong green that misses one of the marker's thresholds.
bool LooksLikeMarker(common::Colour c);

}  // namespace check

#endif  // CHECK_SPRITE_CHECK_H_
