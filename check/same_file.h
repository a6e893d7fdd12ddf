// Whether two paths name one file, so that the checker's picture never
// replaces the sheet it shows. One implementation per platform
// (same_file_posix.cc here), chosen by the build.
#ifndef CHECK_SAME_FILE_H_
#define CHECK_SAME_FILE_H_

#include <string>

namespace check {

// True for equal paths, and for two names of one existing file (a link, a
// path through another folder).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace check

#endif  // CHECK_SAME_FILE_H_
