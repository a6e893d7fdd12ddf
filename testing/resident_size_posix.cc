/*
 * Scales the resident page count, the second field of statm, to kilobytes; an unreadable file
 * leaves it 0.
 */
#include <unistd.h>

#include <fstream>

#include "testing/resident_size.h"

namespace testing_util {

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace testing_util
