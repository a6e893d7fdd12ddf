// wine as the Windows tests start it, telling a run that wine itself could
// not start from a run of ours. About once in 6,000 starts wine fails before
// any of the program's code runs: status 1, no output, and on standard error
// "err:virtual:virtual_alloc_first_teb wine: failed to map the shared user
// data" (shown with WINEDEBUG=-all,err+virtual, which the tests set). Such a
// run is started once more; a second such failure of the same run fails the
// test. Before the first test wine's own services are started, so that none
// of them is first started by a test's program and holds its pipes.
#ifndef WINDOWS_TESTS_WINE_H_
#define WINDOWS_TESTS_WINE_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testing/test_util.h"

namespace windows_tests {

// True for a run that wine could not start.
bool WineCouldNotStart(int exit_status, const std::string& out,
                       const std::string& err);

class Wine {
 public:
  // command: wine, or a stand-in for it that takes the same arguments.
  explicit Wine(std::string command) : command_(std::move(command)) {}

  // Runs command with args and waits for it.
  testing_util::ProcessResult Run(const std::vector<std::string>& args,
                                  const std::string& stdin_text = "",
                                  const std::string& cwd = "");

  // Starts command with args, left running (see RunningProcess), and polls
  // started until it holds or the program ends. started should wait a
  // little itself (for a window, for output) and must not end the program.
  std::unique_ptr<testing_util::RunningProcess> Start(
      const std::vector<std::string>& args, const std::string& cwd,
      const std::function<bool(testing_util::RunningProcess&)>& started);

  // How many runs wine could not start and were started once more.
  int restarts() const { return restarts_; }

 private:
  // After a start wine could not make: true when it is to be made once
  // more; after the second one of a run, a failure of the test and false.
  bool Restart(int start, const std::string& err);

  std::string command_;
  int restarts_ = 0;
};

// The wine that runs the programs under test; the test program's summary
// says how often it was restarted.
Wine& SystemWine();

}  // namespace windows_tests

#endif  // WINDOWS_TESTS_WINE_H_
