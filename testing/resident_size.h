// The memory a process holds in physical pages now, for the tests that
// check that it stays flat. One implementation per platform.
#ifndef TESTING_RESIDENT_SIZE_H_
#define TESTING_RESIDENT_SIZE_H_

namespace testing_util {

// Kilobytes; 0 when the system cannot tell.
long ResidentKilobytes();

}  // namespace testing_util

#endif  // TESTING_RESIDENT_SIZE_H_
