#include "common/image_loader.h"

#include "common/png_decoder.h"

namespace common {

Status LoadImage(const World& world, const std::string& path, Image* image) {
  image->Clear();
  std::string bytes;
  if (world.readFile(world.context, path, &bytes) != 0) {
    return Status::kLoadFailed;
  }
  return DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                   image);
}

}  // namespace common
