// Turns a canvas into the bytes of an 8-bit RGB PNG file. Pure: no files;
// libpng's setjmp stays inside.
#ifndef CHECK_PNG_WRITER_H_
#define CHECK_PNG_WRITER_H_

#include <string>

#include "check/canvas.h"

namespace check {

// False, with *png left empty, when libpng fails (out of memory).
bool EncodeCanvasPng(const Canvas& canvas, std::string* png);

}  // namespace check

#endif  // CHECK_PNG_WRITER_H_
