// Where the drop window's entry comes from, chosen by the build: the
// window's module loaded from beside the program (drop_window_module.cc), or
// the window linked into the program (drop_window_linked.cc).
#ifndef COMMON_DROP_WINDOW_LINK_H_
#define COMMON_DROP_WINDOW_LINK_H_

#include <string>

#include "common/drop_window_entry.h"

namespace common {

// The window's entry, or nullptr with *reason saying why there is none.
DropWindowEntry FindDropWindowEntry(std::string* reason);

}  // namespace common

#endif  // COMMON_DROP_WINDOW_LINK_H_
