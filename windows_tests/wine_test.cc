// The test driver's wine against a stand-in for it: a script whose first
// starts fail as wine's do when it cannot map the shared user data. One such
// failure is started once more and counted; a second one of the same run
// fails the test; a failure of the program's own is never started again.
#include "windows_tests/wine.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>

#include "testing/test_util.h"

namespace windows_tests {
namespace {

using testing_util::ReadFile;
using testing_util::RunningProcess;
using testing_util::TempDir;
using testing_util::WriteFile;

constexpr char kWineLine[] =
    "0024:err:virtual:virtual_alloc_first_teb wine: failed to map the shared "
    "user data: c0000018";

// A stand-in for wine, beside the files that steer it: its first starts,
// as many as "failures" says, write "err" to standard error and end with
// status 1, without output; later ones say what they were to start, then
// wait for a line of input. Each start adds a line to "starts".
constexpr char kStandIn[] = R"sh(#!/bin/sh
dir=$(dirname "$0")
echo start >>"$dir/starts"
if [ "$(wc -l <"$dir/starts")" -le "$(cat "$dir/failures")" ]; then
  cat "$dir/err" >&2
  exit 1
fi
echo "started $*"
read line || true
)sh";

std::string StandIn(const TempDir& dir, int failures,
                    const std::string& err_line) {
  WriteFile(dir.File("failures"), std::to_string(failures) + "\n");
  WriteFile(dir.File("err"), err_line + "\n");
  const std::string path = dir.File("wine");
  WriteFile(path, kStandIn);
  chmod(path.c_str(), 0755);
  return path;
}

int Starts(const TempDir& dir) {
  const std::string starts = ReadFile(dir.File("starts"));
  return static_cast<int>(std::count(starts.begin(), starts.end(), '\n'));
}

TEST(Wine, RunThatWineCouldNotStartIsStartedOnceMore) {
  const struct {
    const char* name;
    int failures;
    const char* errLine;
    int starts;
    int restarts;
    bool failsTheTest;
    int status;
  } kCases[] = {
      {"started at once", 0, kWineLine, 1, 0, false, 0},
      {"wine's failure once", 1, kWineLine, 2, 1, false, 0},
      {"wine's failure twice", 2, kWineLine, 2, 1, true, 1},
      // Status 1 without output, but not wine's words: a failure of ours.
      {"our failure", 1, "no such file", 1, 0, false, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Run and wait, then start and leave running: each in a stand-in of its
    // own.
    for (bool running : {false, true}) {
      SCOPED_TRACE(running ? "left running" : "waited for");
      TempDir dir;
      Wine wine(StandIn(dir, c.failures, c.errLine));
      int status = -1;
      std::string out;
      auto start = [&] {
        if (!running) {
          testing_util::ProcessResult result = wine.Run({"x.exe", "/HIGH"});
          status = result.exitStatus;
          out = result.out;
          return;
        }
        std::unique_ptr<RunningProcess> process = wine.Start(
            {"x.exe", "/HIGH"}, dir.path(),
            [](RunningProcess& p) { return p.WaitForOutput("\n", 100); });
        if (c.status == 0) {
          EXPECT_TRUE(process->Running());
          process->CloseInput();
        }
        status = process->Wait();
        out = process->out();
      };
      if (c.failsTheTest) {
        EXPECT_NONFATAL_FAILURE(start(), "wine could not start the same run");
      } else {
        start();
      }
      EXPECT_EQ(status, c.status);
      EXPECT_EQ(out, c.status == 0 ? "started x.exe /HIGH\n" : "");
      EXPECT_EQ(Starts(dir), c.starts);
      EXPECT_EQ(wine.restarts(), c.restarts);
    }
  }
}

}  // namespace
}  // namespace windows_tests
