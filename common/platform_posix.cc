// POSIX files, memory, clock and stop signals.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "common/command_line.h"
#include "common/file_watch.h"
#include "common/output_file.h"
#include "common/platform.h"

namespace common {

namespace {

// 0 for a regular file; else the error number that says what lies there.
int KindError(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  if (S_ISDIR(mode)) return EISDIR;
  if (S_ISFIFO(mode)) return ESPIPE;
  if (S_ISSOCK(mode)) return ENXIO;
  return ENODEV;
}

int ReadWholeFile(void*, const std::string& path, std::string* bytes) {
  bytes->clear();
  // Non-blocking open: a FIFO or a device named as the image must not hang
  // the run; it is refused below as not a regular file.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A socket cannot be opened at all, nor a device without its driver.
    int error = errno;
    struct stat st;
    if (error == ENXIO && stat(path.c_str(), &st) == 0 &&
        (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) {
      error = ENODEV;
    }
    return error;
  }
  struct stat st;
  int error = fstat(fd, &st) != 0 ? errno : KindError(st.st_mode);
  if (error == 0 && st.st_size < 0) error = EINVAL;
  if (error != 0) {
    close(fd);
    return error;
  }
  size_t size = static_cast<size_t>(st.st_size);
  try {
    bytes->resize(size);
  } catch (...) {  // no memory for the file
    close(fd);
    return ENOMEM;
  }
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, &(*bytes)[got], size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got < size) {
    bytes->clear();
    return error != 0 ? error : EIO;  // the file shrank while being read
  }
  return 0;
}

int CreateFileForWriting(void*, const std::string& path) {
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? -errno : fd;
}

// Writes all n bytes to the descriptor: 0 or the error number.
int WriteAllTo(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t written = write(fd, data, n);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    data += written;
    n -= static_cast<size_t>(written);
  }
  return 0;
}

bool WriteAll(void*, int handle, const char* data, size_t n) {
  return WriteAllTo(handle, data, n) == 0;
}

bool CloseFile(void*, int handle) {
  return close(handle) == 0 || errno == EINTR;
}

Moment CurrentMoment(void*) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Moment{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec};
}

bool SameFile(void*, const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat first;
  struct stat second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int TargetKind(void*, const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) != 0 ? 0 : KindError(st.st_mode);
}

int ReplaceFile(void*, const std::string& path, const char* data, size_t n) {
  // The temporary's name: the target's, hidden, with a unique ending.
  const size_t slash = path.rfind('/');
  std::string temporary = path + ".XXXXXX";
  temporary.insert(slash == std::string::npos ? 0 : slash + 1, ".");
  int fd = mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) return errno;
  // The permissions a new file gets, or those of the file it replaces.
  struct stat st;
  mode_t mode;
  if (stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int error = WriteAllTo(fd, data, n);
  if (error == 0 && fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) unlink(temporary.c_str());
  return error;
}

int WriteStandardOutput(void*, const char* data, size_t n) {
  return WriteAllTo(STDOUT_FILENO, data, n);
}

constexpr World kSystemWorld = {nullptr,
                                ReadWholeFile,
                                CreateFileForWriting,
                                WriteAll,
                                CloseFile,
                                CurrentMoment,
                                SameFile,
                                TargetKind,
                                ReplaceFile,
                                WriteStandardOutput,
                                WatchFile,
                                WaitForChange,
                                WakeWatch,
                                EndWatch,
                                SteadyMilliseconds};

}  // namespace

namespace {

// The size of a transparent huge page on x86-64 and most 64-bit Linux
// systems; below it a block is left to the C library, whose checks (and the
// sanitizers') then cover it.
constexpr size_t kLargePage = size_t{2} << 20;

size_t LargePagesFor(size_t bytes) {
  return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

uint8_t* AllocateZeroed(size_t bytes) {
  if (bytes < kLargePage) {
    return static_cast<uint8_t*>(std::calloc(bytes == 0 ? 1 : bytes, 1));
  }
  if (bytes > SIZE_MAX - 2 * kLargePage) return nullptr;
  // Map a large page more than needed and keep the aligned middle: large
  // pages need an aligned start.
  const size_t length = LargePagesFor(bytes);
  void* mapped = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
  size_t head = aligned - start;
  if (head > 0) munmap(mapped, head);
  munmap(reinterpret_cast<void*>(aligned + length), kLargePage - head);
  // Only a hint: where the system has no large pages, small ones serve.
  madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
  return reinterpret_cast<uint8_t*>(aligned);
}

void FreeZeroed(uint8_t* memory, size_t bytes) {
  if (memory == nullptr) return;
  if (bytes < kLargePage) {
    std::free(memory);
  } else {
    munmap(memory, LargePagesFor(bytes));
  }
}

const World& SystemWorld() { return kSystemWorld; }

std::vector<std::string> ProgramParameters(int argc, char** argv) {
  return ArgvParameters(argc, argv);
}

std::istream& ConsoleInput() { return std::cin; }
std::ostream& ConsoleOutput() { return std::cout; }
std::ostream& ConsoleError() { return std::cerr; }

// A terminal emulator started for one program makes it the leader of the
// terminal's session; a shell leads the session of the terminal it runs in,
// and the programs it starts do not.
bool ConsoleClosesWithProgram() {
  pid_t self = getpid();
  return isatty(STDIN_FILENO) && getsid(0) == self &&
         tcgetsid(STDIN_FILENO) == self;
}

// A terminal stays what it is: the program never owns a console window.
void ReleaseSoleConsole() {}
void RestoreConsole() {}

namespace {

// The signals that stop a run. SIGPIPE joins the three stop signals of the
// interface: a console reader that went away is a console that was closed.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

OutputFile* volatile registered_output = nullptr;
volatile sig_atomic_t stops_succeed = 0;

// Only async-signal-safe calls from here on: this runs inside the handler.
[[noreturn]] void EndProcess(int signal_number) {
  if (stops_succeed) _exit(0);
  // Die of the signal itself, so that a shell or make sees what ended us.
  // Inside the handler the signal is blocked; unblocking it after restoring
  // the default action delivers the raised signal at once.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  raise(signal_number);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  _exit(128 + signal_number);
}

void OnStopSignal(int signal_number) {
  int saved_errno = errno;
  OutputFile* file = registered_output;
  if (file != nullptr && !file->FlushFromSignal()) {
    // Main code is handing the buffer over; it ends the process right after.
    OutputFile::stopSignal = signal_number;
    errno = saved_errno;
    return;
  }
  EndProcess(signal_number);
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kStopSignals) {
    sigaddset(&action.sa_mask, signal_number);
  }
  action.sa_flags = 0;
  for (int signal_number : kStopSignals) {
    sigaction(signal_number, &action, nullptr);
  }
  // A write beyond the file size limit then fails like a full disk and is
  // reported, instead of killing the process with its buffer unwritten.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

void StopSignalsEndWithSuccess() { stops_succeed = 1; }

void RegisterOutputForSignals(OutputFile* file) { registered_output = file; }

void EndForSignal(int signal_number) {
  OutputFile* file = registered_output;
  if (file != nullptr) file->FlushFromSignal();
  EndProcess(signal_number);
}

}  // namespace common
