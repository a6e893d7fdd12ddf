#include "check/png_writer.h"

#include <png.h>

namespace check {

namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// Everything that can longjmp lives here, behind one setjmp.
bool Encode(png_structp png, png_infop info, const Canvas& canvas,
            std::string* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendToString, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()),
               static_cast<png_uint_32>(canvas.height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Flat areas and straight lines: the sub filter and the quickest level
  // pack them well. The picture of a 4096 x 4096 sheet of random cells takes
  // about half a second to draw and write, 9 MiB; level 3 takes nearly
  // twice as long for 7 MiB.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < canvas.height(); ++y) {
    png_write_row(png, const_cast<png_bytep>(canvas.Row(y)));
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool EncodeCanvasPng(const Canvas& canvas, std::string* png) {
  png->clear();
  png_structp write =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (write == nullptr) return false;
  png_infop info = png_create_info_struct(write);
  if (info == nullptr) {
    png_destroy_write_struct(&write, nullptr);
    return false;
  }
  const bool ok = Encode(write, info, canvas, png);
  png_destroy_write_struct(&write, &info);
  if (!ok) png->clear();
  return ok;
}

}  // namespace check
