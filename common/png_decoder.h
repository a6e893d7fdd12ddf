// Turns the bytes of a PNG file into an Image. Pure: no files, no console;
// libpng's own messages go to stderr as its default handlers write them.
#ifndef COMMON_PNG_DECODER_H_
#define COMMON_PNG_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/image.h"
#include "common/png_format.h"
#include "common/status.h"

namespace common {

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
