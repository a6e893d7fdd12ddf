// Turns the bytes of a PNG file into an Image. Pure: no files, no console;
// libpng's own messages go to stderr as its default handlers write them.
#ifndef COMMON_PNG_DECODER_H_
#define COMMON_PNG_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/image.h"
#include "common/status.h"

namespace common {

// How a PNG file stores its pixels, as its header and early chunks say: what
// a writer needs to store a sheet the same way again.
struct PngFormat {
  // PNG's own numbers for the colour types.
  enum ColourType {
    kGrey = 0,
    kRgb = 2,
    kPalette = 3,
    kGreyAlpha = 4,
    kRgbAlpha = 6,
  };
  int colourType = kRgb;
  int bitDepth = 8;  // bits a sample, or a palette index: 1, 2, 4, 8 or 16
  bool interlaced = false;
  // Palette images: the entries, and the transparency chunk's alphas of the
  // first of them (the others are opaque).
  std::vector<Colour> palette;
  std::vector<uint8_t> paletteAlpha;
  // Grey and RGB images: a transparency chunk names the one colour whose
  // pixels are fully transparent, its samples at the file's bit depth (a
  // grey key in all three).
  bool hasKey = false;
  uint16_t keyRed = 0;
  uint16_t keyGreen = 0;
  uint16_t keyBlue = 0;
};

// kOk: the whole image was decoded.
// kDamagedData: the header was good but the image data broke off or was
//   corrupt; rows decoded before the damage keep their colours, all other
//   pixels read 0, width and height are the header's.
// kLoadFailed: no PNG signature, a broken header or early chunk, a side over
//   kMaxImageSide, a header claiming more data than the file could hold even
//   at deflate's best ratio, or no memory for the store. *image is empty,
//   and *reason (when given) says why in a few lower-case words, or in
//   libpng's own for a broken header or early chunk. It is emptied
//   otherwise.
// *format (when given) is filled from the header for kOk and kDamagedData.
Status DecodePng(const uint8_t* data, size_t size, Image* image,
                 std::string* reason = nullptr, PngFormat* format = nullptr);

}  // namespace common

#endif  // COMMON_PNG_DECODER_H_
