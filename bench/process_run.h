// Runs a benchmark's program as a whole process, its console on /dev/null,
// and tells its wall and CPU time and peak memory.
#ifndef BENCH_PROCESS_RUN_H_
#define BENCH_PROCESS_RUN_H_

#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
  double wall_ms;
  double cpu_ms;  // user + system
  long peak_kib;
};

// Runs the command (its program's path first) with stdin, stdout and stderr
// on /dev/null; exits the whole measurement when it cannot start or does
// not end with status 0.
ProcessRun RunProcessOnce(const std::vector<std::string>& command);

// The median of the values, which must not be empty.
double Median(std::vector<double> values);

}  // namespace bench

#endif  // BENCH_PROCESS_RUN_H_
