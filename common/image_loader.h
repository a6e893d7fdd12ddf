// Loads the image named by a path: the whole file in one read from the
// world, then decoded by its content (a PNG whatever its name).
#ifndef COMMON_IMAGE_LOADER_H_
#define COMMON_IMAGE_LOADER_H_

#include <string>
#include <string_view>

#include "common/image.h"
#include "common/status.h"
#include "common/world.h"

namespace common {

// As DecodePng, *reason included; kLoadFailed also when the file cannot be
// read whole, *reason then being ReadFailureReason's.
Status LoadImage(const World& world, const std::string& path, Image* image,
                 std::string* reason = nullptr);

// Why a file could not be read, for the error number the world gave: a few
// lower-case words ("no such file", "a folder"), the system's own for an
// error of no kind named in World::readFile.
std::string ReadFailureReason(int error_number);

// The console lines that report a load of kLoadFailed, with its reason, and
// of kDamagedData.
std::string LoadFailedLine(std::string_view path, std::string_view reason);
std::string DamagedDataLine(std::string_view path);

}  // namespace common

#endif  // COMMON_IMAGE_LOADER_H_
