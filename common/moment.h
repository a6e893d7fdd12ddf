// A local calendar date and time of day to the second, as the clock of a
// run's world gives it.
#ifndef COMMON_MOMENT_H_
#define COMMON_MOMENT_H_

namespace common {

struct Moment {
  int year;
  int month;   // 1-12
  int day;     // 1-31
  int hour;    // 0-23
  int minute;  // 0-59
  int second;  // 0-59
};

}  // namespace common

#endif  // COMMON_MOMENT_H_
