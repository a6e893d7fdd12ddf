// Times sheetcheck --watch as it runs: the sheet saved as a paint program
// saves (written under another name, renamed over it) again and again, and
// the time from each rename to the save's summary line on the program's
// console, which the program writes once it has checked the save, drawn
// its picture and handed that to the window. Then the CPU the program uses
// while nothing changes, and its resident size after the tenth save and
// after the last.
//
// With DISPLAY set the window is open on that display, and the saves
// alternate between the sheet and the sheet with one cell of three colours
// (its second cell of the second row): the time from the rename to the
// window showing the cell framed, or no longer framed, is the time to the
// screen, read back from the X server. Without, the watch runs in the
// terminal, which checks and draws each save as the window's does.
//
//   watch_latency SHEETCHECK SHEET.png SAVES
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/window_reader.h"
#include "common/colour.h"
#include "common/png_decoder.h"
#include "common/png_encoder.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "watch_latency: %s\n", why.c_str());
  std::exit(1);
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) Fail("cannot write " + path);
}

// A line of the program's standard output, waiting up to 20 s.
class Lines {
 public:
  explicit Lines(int fd) : fd_(fd) {}
  std::string Next() {
    for (;;) {
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) Fail("no line from the program");
      char chunk[4096];
      const ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n <= 0) Fail("the program ended");
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

 private:
  int fd_;
  std::string buffer_;
};

long StatusKib(pid_t pid, const char* field) {
  std::istringstream status(
      ReadWhole("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0)
      return std::atol(line.c_str() + std::string(field).size());
  }
  return -1;
}

// User + system CPU time in clock ticks.
long CpuTicks(pid_t pid) {
  const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) {
      stime = std::atol(field.c_str());
      break;
    }
  }
  return utime + stime;
}

// The sheet with its cell at (8, 8) striped in three colours.
std::string BrokenSheet(const std::string& png) {
  common::Image image;
  if (common::DecodePng(reinterpret_cast<const uint8_t*>(png.data()),
                        png.size(), &image) != common::Status::kOk ||
      image.width() < 16 || image.height() < 16) {
    Fail("the sheet cannot be decoded, or is smaller than 16 x 16");
  }
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(image.width()) * image.height() * 3);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      common::Colour colour = image.PixelColour(x, y);
      if (x >= 8 && x < 16 && y >= 8 && y < 16) {
        const int stripe = x % 3;
        colour =
            common::ColourFrom(stripe == 0 ? 0xD7 : 0, stripe == 1 ? 0xD7 : 0,
                               stripe == 2 ? 0xD7 : 0);
      }
      rgb.push_back(static_cast<uint8_t>(common::RedOf(colour)));
      rgb.push_back(static_cast<uint8_t>(common::GreenOf(colour)));
      rgb.push_back(static_cast<uint8_t>(common::BlueOf(colour)));
    }
  }
  std::string broken;
  if (!common::EncodeRgbPng(rgb.data(), image.width(), image.height(),
                            &broken)) {
    Fail("the broken sheet cannot be encoded");
  }
  return broken;
}

double Percentile(std::vector<double> values, double at) {
  std::sort(values.begin(), values.end());
  const size_t index = static_cast<size_t>(at * (values.size() - 1) + 0.5);
  return values[index];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: watch_latency SHEETCHECK SHEET.png SAVES");
  const std::string program = argv[1];
  const std::string sheet_bytes = ReadWhole(argv[2]);
  const int saves = std::atoi(argv[3]);
  char folder_template[] = "/tmp/watch_latency_XXXXXX";
  const char* folder = mkdtemp(folder_template);
  if (folder == nullptr || sheet_bytes.empty() || saves < 10) {
    Fail("bad set-up");
  }
  const std::string sheet = std::string(folder) + "/sheet.tiles.png";
  const std::string temporary = sheet + ".tmp";
  WriteWhole(sheet, sheet_bytes);
  const char* display = std::getenv("DISPLAY");
  const bool on_screen = display != nullptr && *display != '\0';
  WindowReader screen;
  if (on_screen && !screen.open()) Fail("no X server at DISPLAY");
  const std::string broken_bytes = on_screen ? BrokenSheet(sheet_bytes) : "";

  // The program says on its error stream when it watches without a window.
  const std::string errors_path = std::string(folder) + "/errors";
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) Fail("no pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipe_fds[1], 1);
    const int null = open("/dev/null", O_RDWR);
    const int errors =
        open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null, 0);
    dup2(errors, 2);
    close(pipe_fds[0]);
    execl(program.c_str(), program.c_str(), "tiles", sheet.c_str(), "--watch",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fds[1]);
  Lines lines(pipe_fds[0]);
  lines.Next();  // the check at the start
  std::string why;
  if (on_screen && !screen.Find("sheet.tiles.png", broken_bytes, &why)) {
    Fail(why);
  }

  std::vector<double> latencies, on_screen_latencies;
  long resident_after_ten = 0;
  for (int i = 1; i <= saves; ++i) {
    const bool broken = on_screen && i % 2 == 1;
    WriteWhole(temporary, broken ? broken_bytes : sheet_bytes);
    const Clock::time_point renamed = Clock::now();
    if (rename(temporary.c_str(), sheet.c_str()) != 0) Fail("rename failed");
    lines.Next();
    latencies.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - renamed)
            .count());
    if (on_screen) {
      if (!screen.WaitFor(broken)) Fail("the window did not follow a save");
      on_screen_latencies.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - renamed)
              .count());
    }
    if (i == 10) resident_after_ten = StatusKib(pid, "VmRSS:");
  }
  const long resident_after_all = StatusKib(pid, "VmRSS:");
  const long ticks_before = CpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::seconds(10));
  const long idle_ticks = CpuTicks(pid) - ticks_before;

  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  const bool terminal =
      ReadWhole(errors_path).find("Watching in the terminal") !=
      std::string::npos;
  unlink(sheet.c_str());
  unlink(errors_path.c_str());
  rmdir(folder);
  std::printf("%s, ", terminal ? "terminal alone" : "window open");
  std::printf(
      "%d saves: rename to picture median %.1f ms, 95th percentile %.1f ms, "
      "max %.1f ms\n",
      saves, Percentile(latencies, 0.5), Percentile(latencies, 0.95),
      Percentile(latencies, 1.0));
  if (on_screen) {
    std::printf(
        "rename to screen median %.1f ms, 95th percentile %.1f ms, max %.1f "
        "ms\n",
        Percentile(on_screen_latencies, 0.5),
        Percentile(on_screen_latencies, 0.95),
        Percentile(on_screen_latencies, 1.0));
  }
  std::printf("idle: %.0f ms CPU in 10 s\n",
              idle_ticks * 1000.0 / sysconf(_SC_CLK_TCK));
  std::printf("resident: %ld KiB after 10 saves, %ld KiB after %d\n",
              resident_after_ten, resident_after_all, saves);
  std::printf("ended with status %d on Ctrl+C\n",
              WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}
