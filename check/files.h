// The files the checker reads and writes, as a plain struct of functions:
// the system's in the program, fakes in tests.
#ifndef CHECK_FILES_H_
#define CHECK_FILES_H_

#include <string>

namespace check {

struct CheckFiles {
  // The regular file at path, whole; false when it cannot be read.
  bool (*read)(const std::string& path, std::string* bytes);
  // Creates or replaces the file; false when any of it is not written.
  bool (*write)(const std::string& path, const std::string& bytes);
  // Whether the two paths name one existing file.
  bool (*same)(const std::string& a, const std::string& b);
};

// The file system's.
CheckFiles SystemFiles();

}  // namespace check

#endif  // CHECK_FILES_H_
