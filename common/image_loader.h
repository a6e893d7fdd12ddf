// Loads the image named by a path: the whole file in one read from the
// world, then decoded by its content (a PNG whatever its name).
#ifndef COMMON_IMAGE_LOADER_H_
#define COMMON_IMAGE_LOADER_H_

#include <string>
#include <string_view>

#include "common/image.h"
#include "common/png_decoder.h"
#include "common/status.h"
#include "common/world.h"

namespace common {

// As DecodePng, *reason and *format included; kLoadFailed also when the file
// cannot be read whole, *reason then saying why in a few lower-case words ("no
// such file", "no permission", "a folder", "a named pipe", ...), or in the
// system's words for a rarer error.
Status LoadImage(const World& world, const std::string& path, Image* image,
                 std::string* reason = nullptr, PngFormat* format = nullptr);

// The console lines that report a load of kLoadFailed, with its reason, and
// of kDamagedData.
std::string LoadFailedLine(std::string_view path, std::string_view reason);
std::string DamagedDataLine(std::string_view path);

}  // namespace common

#endif  // COMMON_IMAGE_LOADER_H_
