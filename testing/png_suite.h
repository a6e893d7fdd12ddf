// The PNG conformance suite the tests read: the copy Debian's
// libsixel-examples installs in twelve group folders, found by the build
// (PNGSUITE_DIR, which -DPNGSUITE_DIR= may point elsewhere).
#ifndef TESTING_PNG_SUITE_H_
#define TESTING_PNG_SUITE_H_

#include <string>
#include <vector>

namespace testing_util {

struct PngSuiteFile {
  std::string name;  // the file's own name, which is unique in the suite
  std::string path;  // where it lies, in its group's folder
};

// The folder the build found the suite in, or would look in.
const char* PngSuiteDir();

// Fills *files with every PNG file of the suite, sorted by name, and returns
// an empty text when the suite is whole: every group folder present, at
// least the files Debian's package holds. Otherwise returns one line that
// says what is missing and what to install; *files is then empty.
std::string FindPngSuite(std::vector<PngSuiteFile>* files);

}  // namespace testing_util

#endif  // TESTING_PNG_SUITE_H_
