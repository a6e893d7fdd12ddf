#include "common/png_encoder.h"

#include <png.h>
#include <zlib.h>

#include <cstddef>
#include <vector>

namespace common {

namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// Everything that can longjmp lives in write, behind this one setjmp. No
// object with a destructor may live in it: a longjmp would skip it.
template <typename Write>
bool Encode(png_structp png, png_infop info, std::string* out, Write& write) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendToString, NoFlush);
  write(png, info);
  png_write_end(png, nullptr);
  return true;
}

// Creates libpng's write structures, runs write(png, info) and destroys
// them; false, with *out emptied, when libpng failed.
template <typename Write>
bool WritePng(std::string* out, Write&& write) {
  out->clear();
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  const bool ok = Encode(png, info, out, write);
  png_destroy_write_struct(&png, &info);
  if (!ok) out->clear();
  return ok;
}

// One row of the image as the format's samples, one byte each; libpng packs
// samples of fewer bits.
class SampleRows {
 public:
  SampleRows(const Image& image, const PngFormat& format,
             bool keep_transparency)
      : image_(image),
        format_(format),
        palette_(format, keep_transparency),
        row_(static_cast<size_t>(image.width()) * Channels(format)) {}

  static int Channels(const PngFormat& format) {
    switch (format.colourType) {
      case PngFormat::kGreyAlpha:
        return 2;
      case PngFormat::kRgb:
        return 3;
      case PngFormat::kRgbAlpha:
        return 4;
      default:
        return 1;
    }
  }

  png_bytep Row(int y) {
    const int bytes = image_.bytesPerPixel();
    const uint8_t* pixel = image_.Row(y);
    uint8_t* out = row_.data();
    const int step = GreyStep(format_.bitDepth);
    for (int x = 0; x < image_.width(); ++x, pixel += bytes) {
      const uint8_t alpha =
          bytes == Image::kRgbAlphaBytes ? pixel[Image::kAlpha] : 255;
      switch (format_.colourType) {
        case PngFormat::kPalette:
          *out++ = static_cast<uint8_t>(
              palette_.Of(Image::StoredColour(pixel), alpha));
          break;
        case PngFormat::kGrey:
          *out++ = static_cast<uint8_t>(pixel[Image::kRed] / step);
          break;
        case PngFormat::kGreyAlpha:
          *out++ = pixel[Image::kRed];
          *out++ = alpha;
          break;
        default:
          *out++ = pixel[Image::kRed];
          *out++ = pixel[Image::kGreen];
          *out++ = pixel[Image::kBlue];
          if (format_.colourType == PngFormat::kRgbAlpha) *out++ = alpha;
          break;
      }
    }
    return row_.data();
  }

 private:
  const Image& image_;
  const PngFormat& format_;
  PaletteIndex palette_;
  std::vector<png_byte> row_;
};

// The palette and transparency chunks' contents, made before libpng is
// called.
struct Chunks {
  explicit Chunks(const PngFormat& format)
      : alpha(format.paletteAlpha.begin(), format.paletteAlpha.end()),
        hasKey(format.hasKey) {
    for (Colour c : format.palette) {
      palette.push_back({static_cast<png_byte>(RedOf(c)),
                         static_cast<png_byte>(GreenOf(c)),
                         static_cast<png_byte>(BlueOf(c))});
    }
    key.red = format.keyRed;
    key.green = format.keyGreen;
    key.blue = format.keyBlue;
    key.gray = format.keyRed;
  }

  // Hands the chunks to libpng, which copies them.
  void Set(png_structp write, png_infop info) {
    if (!palette.empty()) {
      png_set_PLTE(write, info, palette.data(),
                   static_cast<int>(palette.size()));
    }
    if (!alpha.empty()) {
      png_set_tRNS(write, info, alpha.data(), static_cast<int>(alpha.size()),
                   nullptr);
    } else if (hasKey) {
      png_set_tRNS(write, info, nullptr, 0, &key);
    }
  }

  std::vector<png_color> palette;
  std::vector<png_byte> alpha;
  bool hasKey;
  png_color_16 key{};
};

}  // namespace

bool EncodeRgbPng(const uint8_t* pixels, int width, int height,
                  std::string* png) {
  return WritePng(png, [&](png_structp write, png_infop info) {
    png_set_IHDR(write, info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Flat areas and straight lines: the sub filter and the quickest level
    // pack them well. The picture of a 4096 x 4096 sheet of random cells
    // takes about half a second to draw and write, 9 MiB; level 3 takes
    // nearly twice as long for 7 MiB.
    png_set_filter(write, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(write, 1);
    png_write_info(write, info);
    const size_t row_bytes = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
      png_write_row(write, const_cast<png_bytep>(
                               pixels + static_cast<size_t>(y) * row_bytes));
    }
  });
}

bool EncodePng(const Image& image, const PngFormat& format,
               bool keep_transparency, std::string* png) {
  SampleRows rows(image, format, keep_transparency);
  Chunks chunks(format);
  return WritePng(png, [&](png_structp write, png_infop info) {
    png_set_IHDR(write, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), format.bitDepth,
                 format.colourType,
                 format.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    chunks.Set(write, info);
    // Run-length matching over rows filtered against the pixel to the left
    // or above, whichever packs a row better: drawn sheets are runs of
    // equal pixels and rows like the one above. On a 4096 x 4096 sheet this
    // writes a file smaller than zlib's default level and filters do, in a
    // quarter of their time. Palette indexes and samples under 8 bits are
    // left unfiltered, as filters only scramble them.
    png_set_compression_strategy(write, Z_RLE);
    png_set_filter(
        write, PNG_FILTER_TYPE_BASE,
        format.colourType == PngFormat::kPalette || format.bitDepth < 8
            ? PNG_FILTER_NONE
            : PNG_FILTER_SUB | PNG_FILTER_UP);
    png_write_info(write, info);
    if (format.bitDepth < 8) png_set_packing(write);
    const int passes = png_set_interlace_handling(write);
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < image.height(); ++y) {
        png_write_row(write, rows.Row(y));
      }
    }
  });
}

}  // namespace common
