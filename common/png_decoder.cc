#include "common/png_decoder.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace common {
namespace {

// Deflate cannot pack more than about 1032 bytes into one; a header whose
// image data would need more than this many bytes per file byte cannot be
// backed by the file, so it is refused before anything is allocated.
constexpr double kMaxInflateRatio = 1100.0;

// The reason given when the store or libpng's structures cannot be had.
constexpr char kNoMemory[] = "not enough memory";

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t offset;
};

// libpng takes image data in pieces of at most this many bytes.
constexpr size_t kImageDataPiece = 8192;
// A chunk's checksum and the next chunk's length and type: what libpng may
// read between two pieces of image data.
constexpr size_t kChunkSeam = 12;

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  size_t left = reader->size - reader->offset;
  if (length > left) {
    // Never read beyond the file's data: libpng's error path longjmps back.
    png_error(png, "file cut short");
  }
  std::memcpy(out, reader->data + reader->offset, length);
  reader->offset += length;
  left -= length;
  // Near the end of the data the pieces shrink to what is left, so that a
  // file cut in its image data hands libpng every byte it holds: the rows
  // those bytes complete are kept instead of failing with the whole piece.
  size_t piece = left > kChunkSeam ? left - kChunkSeam : 1;
  if (piece < kImageDataPiece) png_set_compression_buffer_size(png, piece);
}

// Bytes of filtered image data the header asks for, counted as if not
// interlaced. An interlaced image needs a little more (the filter bytes and
// padding of its pass rows), so this never overstates the claim and never
// refuses a file whose data could be real.
double ClaimedDataBytes(png_uint_32 width, png_uint_32 height, int bit_depth,
                        int channels) {
  double row_bits = static_cast<double>(width) * bit_depth * channels;
  return static_cast<double>(height) * (row_bits / 8.0 + 1.0);
}

struct ReadState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  bool headerDone = false;
  char error[128] = "";  // libpng's last error message
};

// libpng's error handler, with libpng's own line on stderr: keeps the
// message for the caller, which cannot see it once the read structure is
// destroyed, and then ends in libpng's jump back to Decode. Allocates
// nothing, since nothing may throw through libpng.
[[noreturn]] void KeepError(png_structp png, png_const_charp message) {
  auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof(state->error), "%s",
                message != nullptr ? message : "");
  std::fprintf(stderr, "libpng error: %s\n", state->error);
  png_longjmp(png, 1);
}

// The reason for a refused side: which side, and its size.
std::string SideReason(png_uint_32 width, png_uint_32 height) {
  const png_uint_32 limit = static_cast<png_uint_32>(kMaxImageSide);
  const std::string most = "more than " + std::to_string(limit);
  if (width > limit && height > limit) {
    return std::to_string(width) + " x " + std::to_string(height) +
           " pixels, both sides " + most;
  }
  return width > limit ? std::to_string(width) + " pixels wide, " + most
                       : std::to_string(height) + " pixels high, " + most;
}

// The file's own format, from the chunks read so far.
void ReadFormat(png_structp png, png_infop info, PngFormat* format) {
  *format = PngFormat();
  format->colourType = png_get_color_type(png, info);
  format->bitDepth = png_get_bit_depth(png, info);
  format->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  png_colorp entries = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &entries, &count) != 0) {
    for (int i = 0; i < count; ++i) {
      format->palette.push_back(
          ColourFrom(entries[i].red, entries[i].green, entries[i].blue));
    }
  }
  png_bytep alphas = nullptr;
  png_color_16p key = nullptr;
  if (png_get_tRNS(png, info, &alphas, &count, &key) == 0) return;
  if (format->colourType == PngFormat::kPalette) {
    if (alphas != nullptr) format->paletteAlpha.assign(alphas, alphas + count);
  } else if (key != nullptr) {
    format->hasKey = true;
    const bool grey = format->colourType == PngFormat::kGrey;
    format->keyRed = grey ? key->gray : key->red;
    format->keyGreen = grey ? key->gray : key->green;
    format->keyBlue = grey ? key->gray : key->blue;
  }
}

// Whether the header's sides pass kMaxImageSide or its image data would
// need more than the file's size bytes could hold even at deflate's best
// ratio; *reason then says which.
bool HeaderRefused(png_structp png, png_infop info, size_t file_size,
                   std::string* reason) {
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width > static_cast<png_uint_32>(kMaxImageSide) ||
      height > static_cast<png_uint_32>(kMaxImageSide)) {
    *reason = SideReason(width, height);
    return true;
  }
  if (ClaimedDataBytes(width, height, png_get_bit_depth(png, info),
                       png_get_channels(png, info)) >
      kMaxInflateRatio * static_cast<double>(file_size) + 65536.0) {
    *reason = "header claims " + std::to_string(width) + " x " +
              std::to_string(height) + " pixels, more than " +
              std::to_string(file_size) + " bytes can hold";
    return true;
  }
  return false;
}

// Asks libpng for rows of 8-bit RGB, with alpha where the file has any (an
// alpha channel or a transparency chunk), and returns the bytes a pixel:
// three, or four with alpha, as libpng delivers the rows, so that nothing
// passes over them again.
int AskForRgb(png_structp png, png_infop info) {
  bool has_alpha = false;
  if (png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_tRNS_to_alpha(png);
    has_alpha = true;
  }
  const int colour_type = png_get_color_type(png, info);
  const int bit_depth = png_get_bit_depth(png, info);
  if (colour_type & PNG_COLOR_MASK_ALPHA) has_alpha = true;
  if (colour_type == PNG_COLOR_TYPE_PALETTE) {
    png_set_palette_to_rgb(png);
  } else if ((colour_type & PNG_COLOR_MASK_COLOR) == 0) {
    if (bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  if (bit_depth == 16) png_set_strip_16(png);
  return has_alpha ? Image::kRgbAlphaBytes : Image::kRgbBytes;
}

// Reads every row of each of the passes into the image, allocated to the
// header's size.
void ReadRows(png_structp png, int passes, Image* image) {
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < image->height(); ++y) {
      png_read_row(png, image->MutableRow(y), nullptr);
    }
  }
}

// Everything that can longjmp lives here, behind one setjmp; returns the
// outcome, with *reason set for kLoadFailed, and leaves destruction of the
// read structure to the caller.
Status Decode(ReadState* state, MemoryReader* reader, Image* image,
              std::string* reason, PngFormat* format) {
  png_structp png = state->png;
  png_infop info = state->info;
  if (setjmp(png_jmpbuf(png))) {
    if (state->headerDone) return Status::kDamagedData;
    *reason = state->error;
    return Status::kLoadFailed;
  }
  png_set_read_fn(png, reader, ReadFromMemory);
  // Sides are held to kMaxImageSide below, with a reason that names the
  // side; libpng's own, lower limit would refuse a larger one first.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (HeaderRefused(png, info, reader->size, reason)) {
    return Status::kLoadFailed;
  }
  if (format != nullptr) ReadFormat(png, info, format);
  const int passes = png_set_interlace_handling(png);
  const int pixel_bytes = AskForRgb(png, info);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * pixel_bytes) {
    *reason = "unexpected pixel layout";
    return Status::kLoadFailed;
  }
  if (!image->Allocate(static_cast<int>(width), static_cast<int>(height),
                       pixel_bytes)) {
    *reason = kNoMemory;
    return Status::kLoadFailed;
  }
  state->headerDone = true;
  ReadRows(png, passes, image);
  // The rest of the file: the image data's own checksum and the chunks up
  // to the end. A file cut or broken there has every pixel, but is damaged
  // all the same and reported so.
  png_read_end(png, nullptr);
  return Status::kOk;
}

}  // namespace

Status DecodePng(const uint8_t* data, size_t size, Image* image,
                 std::string* reason, PngFormat* format) {
  image->Clear();
  std::string unused;
  if (reason == nullptr) reason = &unused;
  reason->clear();
  if (size == 0) {
    *reason = "an empty file";
    return Status::kLoadFailed;
  }
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    *reason = "not a PNG file";
    return Status::kLoadFailed;
  }
  ReadState state;
  // libpng's warnings keep its default handler, which writes them to stderr.
  state.png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, KeepError, nullptr);
  if (state.png == nullptr) {
    *reason = kNoMemory;
    return Status::kLoadFailed;
  }
  state.info = png_create_info_struct(state.png);
  if (state.info == nullptr) {
    png_destroy_read_struct(&state.png, nullptr, nullptr);
    *reason = kNoMemory;
    return Status::kLoadFailed;
  }
  MemoryReader reader{data, size, 0};
  Status status = Decode(&state, &reader, image, reason, format);
  png_destroy_read_struct(&state.png, &state.info, nullptr);
  if (status == Status::kLoadFailed) image->Clear();
  return status;
}

}  // namespace common
