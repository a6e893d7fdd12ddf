// Windows files, console, memory, clock and console events. Paths
// and parameters are UTF-8 inside the programs and UTF-16 towards the
// system, so that every name a folder can hold loads and is written, whatever
// the user's code page.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_line.h"
#include "common/file_watch.h"
#include "common/output_file.h"
#include "common/platform.h"
#include "common/utf16_win32.h"

namespace common {

namespace {

// The error number that says the same as the system's error code.
int ErrorNumberFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
      return EINVAL;
    default:
      return EIO;
  }
}

bool IsFolder(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Kernel handles hold 32 significant bits, and the system hands out small
// positive values, so a handle travels as the world's int and back.
int HandleNumber(HANDLE handle) {
  return static_cast<int>(reinterpret_cast<intptr_t>(handle));
}
HANDLE HandleOf(int number) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(number));
}

// 0 for a file on a disk; else the error number that says what the handle
// is, other for a kind of none of those.
int KindError(DWORD file_type, int other) {
  switch (file_type) {
    case FILE_TYPE_DISK:
      return 0;
    case FILE_TYPE_PIPE:
      return ESPIPE;
    case FILE_TYPE_CHAR:
      return ENODEV;
    default:
      return other;
  }
}

int ReadWholeFile(void*, const std::string& path, std::string* bytes) {
  bytes->clear();
  const std::wstring name = Wide(path);
  if (IsFolder(name)) return EISDIR;
  // Others may read, write or rename the file meanwhile, as on POSIX.
  HANDLE file =
      CreateFileW(name.c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ErrorNumberFor(GetLastError());
  int error = KindError(GetFileType(file), EINVAL);
  LARGE_INTEGER size{};
  if (error == 0 && !GetFileSizeEx(file, &size)) {
    error = ErrorNumberFor(GetLastError());
  }
  if (error == 0) {
    try {
      bytes->resize(static_cast<size_t>(size.QuadPart));
    } catch (...) {  // no memory for the file
      error = ENOMEM;
    }
  }
  size_t got = 0;
  while (error == 0 && got < bytes->size()) {
    DWORD chunk = static_cast<DWORD>(
        std::min<size_t>(bytes->size() - got, size_t{1} << 30));
    DWORD n = 0;
    if (!ReadFile(file, &(*bytes)[got], chunk, &n, nullptr)) {
      error = ErrorNumberFor(GetLastError());
    } else if (n == 0) {
      error = EIO;  // the file shrank while being read
    }
    got += n;
  }
  CloseHandle(file);
  if (error != 0) bytes->clear();
  return error;
}

int CreateFileForWriting(void*, const std::string& path) {
  const std::wstring name = Wide(path);
  // Others may read the file while it is written, not write it.
  HANDLE file =
      CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A hidden or system file cannot be replaced with other attributes, but
    // it can be emptied and rewritten.
    file = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                       TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    return IsFolder(name) ? -EISDIR : -ErrorNumberFor(error);
  }
  return HandleNumber(file);
}

bool WriteAll(void*, int handle, const char* data, size_t n) {
  while (n > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(n, size_t{1} << 30));
    DWORD written = 0;
    if (!WriteFile(HandleOf(handle), data, chunk, &written, nullptr) ||
        written == 0) {
      return false;
    }
    data += written;
    n -= written;
  }
  return true;
}

bool CloseFile(void*, int handle) { return CloseHandle(HandleOf(handle)); }

Moment CurrentMoment(void*) {
  SYSTEMTIME local;
  GetLocalTime(&local);
  return Moment{local.wYear, local.wMonth,  local.wDay,
                local.wHour, local.wMinute, local.wSecond};
}

// The volume and the file's index: what tells one file from another.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
  HANDLE file =
      CreateFileW(Wide(path).c_str(), 0,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileInformationByHandle(file, info);
  CloseHandle(file);
  return ok;
}

bool SameFile(void*, const std::string& a, const std::string& b) {
  if (a == b) return true;
  BY_HANDLE_FILE_INFORMATION first, second;
  return FileIdentity(a, &first) && FileIdentity(b, &second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

int TargetKind(void*, const std::string& path) {
  const std::wstring name = Wide(path);
  if (IsFolder(name)) return EISDIR;
  HANDLE file = CreateFileW(
      name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  const DWORD type = GetFileType(file);
  CloseHandle(file);
  return KindError(type, ENODEV);
}

// Writes all n bytes to the handle: 0 or the error number.
int WriteAllTo(HANDLE handle, const char* data, size_t n) {
  return WriteAll(nullptr, HandleNumber(handle), data, n)
             ? 0
             : ErrorNumberFor(GetLastError());
}

int ReplaceFile(void*, const std::string& path, const char* data, size_t n) {
  // The temporary's name: the target's, with a dot before it and an ending
  // no other file has.
  const size_t slash = path.find_last_of("\\/");
  std::string hidden = path;
  hidden.insert(slash == std::string::npos ? 0 : slash + 1, ".");
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_FILE_EXISTS;
  for (unsigned attempt = 0; file == INVALID_HANDLE_VALUE &&
                             error == ERROR_FILE_EXISTS && attempt < 100;
       ++attempt) {
    temporary = Wide(hidden + "." + std::to_string(GetCurrentProcessId()) +
                     "-" + std::to_string(GetTickCount() + attempt) + ".tmp");
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) error = GetLastError();
  }
  if (file == INVALID_HANDLE_VALUE) return ErrorNumberFor(error);
  int failure = WriteAllTo(file, data, n);
  if (failure == 0 && !FlushFileBuffers(file)) {
    failure = ErrorNumberFor(GetLastError());
  }
  CloseHandle(file);
  if (failure == 0 &&
      !MoveFileExW(temporary.c_str(), Wide(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failure = IsFolder(Wide(path)) ? EISDIR : ErrorNumberFor(GetLastError());
  }
  if (failure != 0) DeleteFileW(temporary.c_str());
  return failure;
}

// The handle's bytes go out as they are: no line end is changed.
int WriteStandardOutput(void*, const char* data, size_t n) {
  return WriteAllTo(GetStdHandle(STD_OUTPUT_HANDLE), data, n);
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

const World& SystemWorld() { return kSystemWorld; }

std::vector<std::string> ProgramParameters(int, char**) {
  const wchar_t* line = GetCommandLineW();
  return SplitCommandLine(Utf8(line));
}

namespace {

// Text out to one of the standard handles, looked up at every flush so that
// a console given after a drop is the one written to. A console window gets
// the UTF-8 bytes as characters, whatever its code page; a pipe or a file
// gets the bytes, each line end as CR LF.
class ConsoleOutBuffer : public std::streambuf {
 public:
  explicit ConsoleOutBuffer(DWORD which) : which_(which) {}

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending_.push_back(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<size_t>(n));
    return n;
  }
  int sync() override {
    HANDLE out = GetStdHandle(which_);
    DWORD mode;
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
      pending_.clear();
    } else if (GetConsoleMode(out, &mode)) {
      // A character cut at the end waits for the rest of its bytes.
      size_t whole = pending_.size();
      size_t back = 0;
      while (back < 3 && back < whole &&
             (pending_[whole - 1 - back] & 0xC0) == 0x80) {
        ++back;
      }
      if (back < whole) {
        unsigned char lead = pending_[whole - 1 - back];
        size_t need = lead >= 0xF0   ? 4
                      : lead >= 0xE0 ? 3
                      : lead >= 0xC0 ? 2
                                     : 1;
        if (need > back + 1) whole -= back + 1;
      }
      std::wstring wide = Wide(pending_.substr(0, whole));
      DWORD written;
      if (!wide.empty()) {
        WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()),
                      &written, nullptr);
      }
      pending_.erase(0, whole);
    } else {
      std::string bytes;
      for (char c : pending_) {
        if (c == '\n') bytes.push_back('\r');
        bytes.push_back(c);
      }
      pending_.clear();
      DWORD written;
      WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                nullptr);
    }
    return 0;
  }

 private:
  DWORD which_;
  std::string pending_;
};

// What the user types, read from the standard input handle of the moment.
class ConsoleInBuffer : public std::streambuf {
 protected:
  int_type underflow() override {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD n = 0;
    if (in == nullptr || in == INVALID_HANDLE_VALUE ||
        !ReadFile(in, buffer_, sizeof buffer_, &n, nullptr) || n == 0) {
      return traits_type::eof();
    }
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(buffer_[0]);
  }

 private:
  char buffer_[256];
};

ConsoleOutBuffer output_buffer(STD_OUTPUT_HANDLE);
ConsoleOutBuffer error_buffer(STD_ERROR_HANDLE);
ConsoleInBuffer input_buffer;
std::ostream console_output(&output_buffer);
std::ostream console_error(&error_buffer);
std::istream console_input(&input_buffer);

// Flushes the console's streams when the program returns from main.
struct FlushAtExit {
  ~FlushAtExit() {
    console_output.flush();
    console_error.flush();
  }
} flush_at_exit;

bool released_console = false;

// Alone on a console whose window shows our output: a console that the
// system made for us when we were started from the desktop. From cmd or
// PowerShell the shell shares it.
bool AloneOnConsole() {
  DWORD processes[2];
  DWORD mode;
  return GetConsoleProcessList(processes, 2) == 1 &&
         GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

}  // namespace

std::istream& ConsoleInput() { return console_input; }
std::ostream& ConsoleOutput() { return console_output; }
std::ostream& ConsoleError() { return console_error; }

// Alone on a console window that gives the input too, where the user can
// press Enter.
bool ConsoleClosesWithProgram() {
  DWORD mode;
  return AloneOnConsole() &&
         GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode);
}

void ReleaseSoleConsole() {
  if (AloneOnConsole()) released_console = FreeConsole();
}

void RestoreConsole() {
  if (!released_console) return;
  released_console = false;
  AllocConsole();
}

namespace {

// Below the large-page size a block is left to the C library.
constexpr size_t kLargeBlock = size_t{2} << 20;

}  // namespace

uint8_t* AllocateZeroed(size_t bytes) {
  if (bytes < kLargeBlock) {
    return static_cast<uint8_t*>(std::calloc(bytes == 0 ? 1 : bytes, 1));
  }
  // Fresh pages come zero-filled, and are given memory when first touched.
  return static_cast<uint8_t*>(
      VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void FreeZeroed(uint8_t* memory, size_t bytes) {
  if (memory == nullptr) return;
  if (bytes < kLargeBlock) {
    std::free(memory);
  } else {
    VirtualFree(memory, 0, MEM_RELEASE);
  }
}

namespace {

// The console's events run their handler on a thread of their own. It stops
// the main thread first, so that it meets the output file as a POSIX signal
// handler does: between two steps of main code.
HANDLE main_thread = nullptr;
OutputFile* volatile registered_output = nullptr;
volatile LONG stops_succeed = 0;

// What a console program ended by Ctrl+C or its console's closing exits
// with, as cmd shows it.
constexpr UINT kStoppedStatus = 0xC000013A;

[[noreturn]] void EndProcess() {
  const UINT status = stops_succeed ? 0 : kStoppedStatus;
  TerminateProcess(GetCurrentProcess(), status);
  ExitProcess(status);  // not reached
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      break;
    default:
      return FALSE;
  }
  SuspendThread(main_thread);
  OutputFile* file = registered_output;
  if (file != nullptr && !file->FlushFromSignal()) {
    // Main code is handing the buffer over; it ends the process right after.
    OutputFile::stopSignal = static_cast<int>(event) + 1;
    ResumeThread(main_thread);
    Sleep(INFINITE);
  }
  EndProcess();
}

}  // namespace

void InstallStopSignals() {
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                  &main_thread, THREAD_SUSPEND_RESUME, FALSE, 0);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void StopSignalsEndWithSuccess() { stops_succeed = 1; }

void RegisterOutputForSignals(OutputFile* file) { registered_output = file; }

void EndForSignal(int) {
  OutputFile* file = registered_output;
  if (file != nullptr) file->FlushFromSignal();
  EndProcess();
}

}  // namespace common
