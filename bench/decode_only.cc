// The baseline of the whole-process timings: loads a sheet with the
// converters' own loader, exactly as a run does, and converts nothing. With
// --store it prints the bytes of the loaded store instead of being quiet.
#include <cstdio>
#include <cstring>

#include "common/image.h"
#include "common/image_loader.h"
#include "common/platform.h"
#include "common/status.h"

int main(int argc, char** argv) {
  const bool print_store = argc == 3 && std::strcmp(argv[1], "--store") == 0;
  if (argc != 2 && !print_store) {
    std::fprintf(stderr, "Usage: decode_only [--store] IMAGE\n");
    return 2;
  }
  common::Image image;
  common::Status loaded =
      common::LoadImage(common::SystemWorld(), argv[argc - 1], &image);
  if (print_store) {
    std::printf("%zu\n", static_cast<size_t>(image.width()) * image.height() *
                             image.bytesPerPixel());
  }
  return common::ExitStatusFor(loaded);
}
