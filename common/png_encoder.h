// Turns an image, in a given PNG format, or plain RGB rows into the bytes of
// a PNG file: the decoder's other end. Pure: no files; libpng's setjmp stays
// inside.
#ifndef COMMON_PNG_ENCODER_H_
#define COMMON_PNG_ENCODER_H_

#include <cstdint>
#include <string>

#include "common/image.h"
#include "common/png_format.h"

namespace common {

// An 8-bit RGB PNG of height rows of width pixels, each three bytes (red,
// green, blue), one row after the other from pixels on: drawn pictures of
// flat areas and straight lines, packed quickly. False, with *png left
// empty, when libpng fails (out of memory).
bool EncodeRgbPng(const uint8_t* pixels, int width, int height,
                  std::string* png);

// A PNG of the image in the format, which must hold every pixel's colour
// as FormatToStore gives it, with the same keep_transparency: samples of 8
// bits at most; a palette holding every colour (PaletteIndex finds each
// pixel's entry); grey only for greys of levels the depth has. Alpha is
// written where the format has an alpha channel, or a palette or key
// transparency chunk. False, with *png left empty, when libpng fails.
bool EncodePng(const Image& image, const PngFormat& format,
               bool keep_transparency, std::string* png);

}  // namespace common

#endif  // COMMON_PNG_ENCODER_H_
