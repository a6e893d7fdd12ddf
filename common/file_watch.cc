#include "common/file_watch.h"

namespace common {

int64_t DeadlineAfter(int timeout_ms) {
  return timeout_ms < 0 ? -1 : SteadyMilliseconds(nullptr) + timeout_ms;
}

int MillisecondsLeft(int64_t deadline) {
  if (deadline < 0) return -1;
  const int64_t now = SteadyMilliseconds(nullptr);
  return now >= deadline ? 0 : static_cast<int>(deadline - now);
}

void SplitWatchedPath(const std::string& path, bool backslash_too,
                      std::string* folder, std::string* name) {
  const size_t cut = path.find_last_of(backslash_too ? "/\\" : "/");
  if (cut == std::string::npos) {
    *folder = ".";
    *name = path;
    return;
  }
  // The root, and a drive's root ("C:\"), keep their separator: without it
  // they would name another folder.
  const bool keep_separator = cut == 0 || path[cut - 1] == ':';
  *folder = path.substr(0, keep_separator ? cut + 1 : cut);
  *name = path.substr(cut + 1);
}

}  // namespace common
