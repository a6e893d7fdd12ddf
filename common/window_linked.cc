#include "common/window_link.h"

namespace common {

// The window library is part of the program itself.
DropWindowEntry FindDropWindowEntry(std::string*) { return DropWindowEntry1; }

PictureWindowEntry FindPictureWindowEntry(std::string*) {
  return PictureWindowEntry1;
}

}  // namespace common
