/*
 * Reads the whole file through the world's readFile. A nonzero error number becomes kLoadFailed
 * with a short reason, and otherwise the bytes go to DecodePng, which fills the image, reason and
 * format. Two helpers build the console lines for those outcomes.
 */
#include "common/image_loader.h"

#include <cerrno>

#include "common/png_decoder.h"
#include "common/text_format.h"

namespace common {

namespace {

// The reason for an error number of the world's readFile.
std::string ReadFailureReason(int error_number) {
  // ESPIPE, ENXIO and ENODEV are what the POSIX world's reader returns for a pipe, socket or
  // device, so they describe what lies at the path.
  switch (error_number) {
    case ENOENT:
      return "no such file";
    case EACCES:
    case EPERM:
      return "no permission";
    case EISDIR:
      return "a folder";
    case ESPIPE:
      return "a named pipe";
    case ENODEV:
      return "a device";
    case ENXIO:
      return "a socket";
    case ENOMEM:
      return "not enough memory";
    case EIO:
      return "read cut short";
    default:
      return ErrorText(error_number);
  }
}

}  // namespace

Status LoadImage(const World& world, const std::string& path, Image* image,
                 std::string* reason, PngFormat* format) {
  // Cleared first, so a failed read leaves an empty image.
  image->Clear();
  std::string bytes;
  const int error = world.readFile(world.context, path, &bytes);
  if (error != 0) {
    if (reason != nullptr) *reason = ReadFailureReason(error);
    return Status::kLoadFailed;
  }
  return DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                   image, reason, format);
}

std::string LoadFailedLine(std::string_view path, std::string_view reason) {
  return "Image could not be loaded: " + std::string(path) + " (" +
         std::string(reason) + ")";
}

std::string DamagedDataLine(std::string_view path) {
  return "Image data is damaged, pixels after the damage read black: " +
         std::string(path);
}

}  // namespace common
