#include "windows_tests/wine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace windows_tests {

bool WineCouldNotStart(int exit_status, const std::string& out,
                       const std::string& err) {
  return exit_status == 1 && out.empty() &&
         err.find("err:virtual:virtual_alloc_first_teb") != std::string::npos &&
         err.find("failed to map the shared user data") != std::string::npos;
}

bool Wine::Restart(int start, const std::string& err) {
  if (start == 1) {
    ++restarts_;
    return true;
  }
  ADD_FAILURE() << "wine could not start the same run twice: " << err;
  return false;
}

testing_util::ProcessResult Wine::Run(const std::vector<std::string>& args,
                                      const std::string& stdin_text,
                                      const std::string& cwd) {
  for (int start = 1;; ++start) {
    testing_util::ProcessResult result =
        testing_util::RunProcess(command_, args, stdin_text, cwd);
    if (!WineCouldNotStart(result.exitStatus, result.out, result.err) ||
        !Restart(start, result.err)) {
      return result;
    }
  }
}

std::unique_ptr<testing_util::RunningProcess> Wine::Start(
    const std::vector<std::string>& args, const std::string& cwd,
    const std::function<bool(testing_util::RunningProcess&)>& started) {
  for (int start = 1;; ++start) {
    auto process =
        std::make_unique<testing_util::RunningProcess>(command_, args, cwd);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!started(*process) && process->Running() &&
           std::chrono::steady_clock::now() < deadline) {
    }
    if (process->Running()) return process;
    // Ended: by itself (the test sees how), or before it began.
    int status = process->Wait();
    if (!WineCouldNotStart(status, process->out(), process->err()) ||
        !Restart(start, process->err())) {
      return process;
    }
  }
}

namespace {

// The persistence of wine's server, and with it of its services, after the
// last program has ended: longer than any pause between two tests.
constexpr char kServerPersistence[] = "-p60";

// Starts wine's server and services before the first test, and shows in the
// summary how often wine could not start a run.
class WineServices : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("WINEDEBUG", "-all,err+virtual", 1);
    // The server starts only in an existing prefix folder; wineboot then
    // fills a new one. A server already up serves as well.
    const char* prefix = std::getenv("WINEPREFIX");
    const char* home = std::getenv("HOME");
    std::error_code ignored;
    std::filesystem::create_directories(
        prefix != nullptr && *prefix != '\0'
            ? std::string(prefix)
            : std::string(home != nullptr ? home : "") + "/.wine",
        ignored);
    testing_util::RunProcess(WINESERVER_PATH, {kServerPersistence});
    testing_util::ProcessResult boot = SystemWine().Run({"wineboot", "--init"});
    EXPECT_EQ(boot.exitStatus, 0) << "wineboot --init: " << boot.err;
  }

  void TearDown() override {
    std::printf("Runs wine could not start at first, started once more: %d\n",
                SystemWine().restarts());
  }
};

[[maybe_unused]] ::testing::Environment* const kWineServices =
    ::testing::AddGlobalTestEnvironment(new WineServices);

}  // namespace

Wine& SystemWine() {
  static Wine wine(WINE_PATH);
  return wine;
}

}  // namespace windows_tests
