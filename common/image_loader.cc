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

std::string LoadFailedLine(std::string_view path) {
  return "Image could not be loaded: " + std::string(path);
}

std::string DamagedDataLine(std::string_view path) {
  return "Image data is damaged, pixels after the damage read black: " +
         std::string(path);
}

}  // namespace common
