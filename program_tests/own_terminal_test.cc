// The programs in a terminal opened for them alone, as a desktop opens one
// for a menu entry with Terminal=true: a new session on a pseudo-terminal of
// its own, led by the program. The terminal closes when the program ends,
// so after any failure the reason stays until Enter. Started by a shell in
// such a terminal, they behave as from any shell.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/colour.h"
#include "program_tests/programs.h"
#include "testing/test_util.h"

namespace program_tests {
namespace {

using testing_util::TempDir;
using testing_util::WriteFile;

// A program on a pseudo-terminal of its own, as the leader of the
// terminal's session. What it writes is collected as the terminal shows it
// (line ends as CR LF, typed keys echoed). Killed and reaped at destruction
// when still running.
class OwnTerminal {
 public:
  OwnTerminal(const std::vector<std::string>& argv, const std::string& cwd) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const std::string terminal = ptsname(master_);
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(&a[0]);
    pointers.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      // The first terminal a session leader opens becomes its own.
      setsid();
      int fd = open(terminal.c_str(), O_RDWR);
      if (fd < 0 || ioctl(fd, TIOCSCTTY, 0) != 0) _exit(126);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      if (chdir(cwd.c_str()) != 0) _exit(126);
      execv(pointers[0], pointers.data());
      _exit(127);
    }
  }

  ~OwnTerminal() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  OwnTerminal(const OwnTerminal&) = delete;
  OwnTerminal& operator=(const OwnTerminal&) = delete;

  // Reads until the screen holds text; false when the program has ended or
  // timeout_ms passed first.
  bool WaitForText(const std::string& text, int timeout_ms = 20000) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(timeout_ms);
    while (screen_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= deadline || !Read(100)) {
        return screen_.find(text) != std::string::npos;
      }
    }
    return true;
  }

  void Type(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) < 0) ADD_FAILURE();
  }

  // The exit status; -1 when the program is still running after timeout_ms.
  int Wait(int timeout_ms = 20000) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(timeout_ms);
    while (status_ < 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      } else if (std::chrono::steady_clock::now() >= deadline) {
        break;
      } else if (!Read(10)) {
        usleep(10 * 1000);
      }
    }
    return status_;
  }

  const std::string& screen() const { return screen_; }

 private:
  // False once the terminal has no writer left (the program ended).
  bool Read(int timeout_ms) {
    struct pollfd p = {master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return true;
    char chunk[4096];
    ssize_t n = read(master_, chunk, sizeof chunk);
    if (n <= 0) return false;
    screen_.append(chunk, static_cast<size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string screen_;
};

// The words of the desktop entry's Exec line, its program replaced by the
// copy under test and %f by file.
std::vector<std::string> DesktopExec(const std::string& entry,
                                     const std::string& program,
                                     const std::string& file) {
  std::ifstream in(std::string(SOURCE_DIR) + "/packaging/" + entry);
  std::string line;
  while (std::getline(in, line) && line.rfind("Exec=", 0) != 0) {
  }
  std::istringstream words(line.substr(5));
  std::vector<std::string> argv;
  for (std::string word; words >> word;) {
    argv.push_back(word == "%f" ? file : argv.empty() ? program : word);
  }
  return argv;
}

TEST(OwnTerminal, FailureWaitsForEnterWhereTheProgramLeadsTheTerminal) {
  TempDir dir;
  const std::string notes = dir.File("notes.png");
  WriteFile(notes, "not a picture\n");
  const std::string sheet = dir.File("sheet.png");
  WriteFile(sheet,
            testing_util::RgbPng(16, 16, std::vector<common::Colour>(256, 0)));
  const std::string reason =
      "Image could not be loaded: " + notes + " (not a PNG file)\r\n";
  const struct {
    const char* name;
    std::vector<std::string> argv;
    const char* shown;  // once the run has ended or begun to wait
    bool waits;
    int status;
  } kCases[] = {
      {"cellhew's menu entry",
       DesktopExec("org.pixelconverters.cellhew.desktop", CellhewPath(), notes),
       reason.c_str(), true, 1},
      {"glyphwright's menu entry",
       DesktopExec("org.pixelconverters.glyphwright.desktop", GlyphwrightPath(),
                   notes),
       reason.c_str(), true, 1},
      {"a sheet that converts",
       {CellhewPath(), sheet},
       "Loading file",
       false,
       0},
      // The shell leads the terminal: the program's failure is the shell's
      // to show, and the shell goes on at once.
      {"under a shell",
       {"/bin/sh", "-c", "\"$0\" \"$1\"; echo \"status $?\"", CellhewPath(),
        notes},
       "status 1\r\n",
       false,
       0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    OwnTerminal terminal(c.argv, dir.path());
    ASSERT_TRUE(terminal.WaitForText(c.shown)) << terminal.screen();
    if (c.waits) {
      usleep(500 * 1000);
      EXPECT_EQ(terminal.Wait(0), -1) << "ended without waiting for Enter";
      terminal.Type("\r");
    }
    EXPECT_EQ(terminal.Wait(), c.status) << terminal.screen();
  }
}

}  // namespace
}  // namespace program_tests
