/*
 * Supplies the POSIX CheckFiles: reads through common::ReadWholeFile, writes through a created
 * handle, and treats two paths as one file when stat gives both the same device and inode.
 */
#include <sys/stat.h>

#include "check/files.h"
#include "common/platform.h"

namespace check {

namespace {

bool Write(const std::string& path, const std::string& bytes) {
  const int handle = common::CreateFileForWriting(path);
  if (handle < 0) return false;
  const bool written = common::WriteAll(handle, bytes.data(), bytes.size());
  // The handle is closed even after a failed write, and a failed close also gives false.
  return common::CloseFile(handle) && written;
}

bool Same(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

CheckFiles SystemFiles() { return {common::ReadWholeFile, Write, Same}; }

}  // namespace check
