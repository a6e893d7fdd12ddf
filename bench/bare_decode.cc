// The floor of the whole-process timings: decodes a sheet with libpng alone,
// with the loader's transformations, into one store of 3 bytes a pixel (4
// with alpha), and does nothing else. It links no code of the project, so
// the loader's own cost shows against it.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Memory {
  const unsigned char* data;
  size_t size;
  size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* memory = static_cast<Memory*>(png_get_io_ptr(png));
  if (length > memory->size - memory->offset) png_error(png, "file ends");
  std::memcpy(out, memory->data + memory->offset, length);
  memory->offset += length;
}

// The whole file in one read, as the converters take it.
bool ReadFile(const char* path, std::vector<unsigned char>* bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  bool read = std::fseek(file, 0, SEEK_END) == 0;
  long size = read ? std::ftell(file) : -1;
  read = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (read) {
    bytes->resize(static_cast<size_t>(size));
    read = std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
  }
  std::fclose(file);
  return read;
}

// Decodes into *store (which the caller frees); false on any libpng error.
bool Decode(png_structp png, png_infop info, Memory* memory,
            unsigned char** store) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, memory, ReadFromMemory);
  png_read_info(png, info);
  int passes = png_set_interlace_handling(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  int colour_type = png_get_color_type(png, info);
  if (colour_type == PNG_COLOR_TYPE_PALETTE) {
    png_set_palette_to_rgb(png);
  } else if ((colour_type & PNG_COLOR_MASK_COLOR) == 0) {
    if (png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  png_read_update_info(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  size_t row_bytes = png_get_rowbytes(png, info);
  *store = static_cast<unsigned char*>(std::calloc(height, row_bytes));
  if (*store == nullptr) png_error(png, "no memory");
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, *store + y * row_bytes, nullptr);
    }
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: bare_decode IMAGE\n");
    return 2;
  }
  std::vector<unsigned char> bytes;
  if (!ReadFile(argv[1], &bytes)) return 1;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Memory memory{bytes.data(), bytes.size(), 0};
  unsigned char* store = nullptr;
  bool decoded = Decode(png, info, &memory, &store);
  std::free(store);
  png_destroy_read_struct(&png, &info, nullptr);
  return decoded ? 0 : 1;
}
