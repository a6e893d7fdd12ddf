#include "common/window_link.h"

namespace common {

// The window library is part of the program itself.
DropWindowEntry FindDropWindowEntry(std::string*) { return DropWindowEntry1; }

PictureWindowEntry FindPictureWindowEntry(std::string* reason) {
  *reason = "no picture window on this system yet";
  return nullptr;
}

}  // namespace common
