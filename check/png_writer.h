// Turns a canvas, or a sheet in a given format, into the bytes of a PNG
// file. Pure: no files; libpng's setjmp stays inside.
#ifndef CHECK_PNG_WRITER_H_
#define CHECK_PNG_WRITER_H_

#include <string>

#include "check/canvas.h"
#include "common/image.h"
#include "common/png_decoder.h"

namespace check {

// An 8-bit RGB PNG of the canvas. False, with *png left empty, when libpng
// fails (out of memory).
bool EncodeCanvasPng(const Canvas& canvas, std::string* png);

// A PNG of the image in the format, which must hold every pixel's colour
// as RepairedFormat gives it, with the same keep_transparency: samples of 8
// bits at most; a palette holding every colour (PaletteIndex finds each
// pixel's entry); grey only for greys of levels the depth has. Alpha is
// written where the format has an alpha channel, or a palette or key
// transparency chunk. False, with *png left empty, when libpng fails.
bool EncodeSheetPng(const common::Image& image, const common::PngFormat& format,
                    bool keep_transparency, std::string* png);

}  // namespace check

#endif  // CHECK_PNG_WRITER_H_
