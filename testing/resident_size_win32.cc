// clang-format off
// (windows.h first: psapi.h needs its types.)
#include <windows.h>
#include <psapi.h>
// clang-format on

#include "testing/resident_size.h"

namespace testing_util {

long ResidentKilobytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    return 0;
  }
  return static_cast<long>(counters.WorkingSetSize / 1024);
}

}  // namespace testing_util
