// Where the window module's entries come from, chosen by the build: the
// module loaded from beside the program (window_module.cc), or the windows
// linked into the program (window_linked.cc).
#ifndef COMMON_WINDOW_LINK_H_
#define COMMON_WINDOW_LINK_H_

#include <string>

#include "common/drop_window_entry.h"
#include "common/picture_window_entry.h"

namespace common {

// The window's entry, or nullptr with *reason saying why there is none.
DropWindowEntry FindDropWindowEntry(std::string* reason);
PictureWindowEntry FindPictureWindowEntry(std::string* reason);

}  // namespace common

#endif  // COMMON_WINDOW_LINK_H_
