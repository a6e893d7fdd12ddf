// Watching a file on Windows: the folder's change notices read with
// overlapped ReadDirectoryChangesW, the notices for the file's name
// counted, and an event to wake a wait.
#include <windows.h>

#include <cerrno>
#include <memory>

#include "common/file_watch.h"
#include "common/utf16_win32.h"
#include "common/watch_table.h"
#include "common/world.h"

namespace common {
namespace {

// Names made, removed or renamed; writes, sizes, times and attributes.
constexpr DWORD kNoticeKinds =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE |
    FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_ATTRIBUTES |
    FILE_NOTIFY_CHANGE_CREATION;

struct Watch {
  HANDLE folder = INVALID_HANDLE_VALUE;
  HANDLE noticed = nullptr;  // set when a read of notices completes
  HANDLE wake = nullptr;
  OVERLAPPED overlapped{};
  bool reading = false;
  std::wstring name;
  alignas(DWORD) char buffer[32 * 1024];

  ~Watch() {
    if (reading) {
      CancelIoEx(folder, &overlapped);
      DWORD ignored;
      GetOverlappedResult(folder, &overlapped, &ignored, TRUE);
    }
    if (folder != INVALID_HANDLE_VALUE) CloseHandle(folder);
    if (noticed != nullptr) CloseHandle(noticed);
    if (wake != nullptr) CloseHandle(wake);
  }
};

WatchTable<Watch> watches;

int ErrorNumber(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    default:
      return EIO;
  }
}

// Asks for the next notices, which set watch->noticed when they come.
bool StartReading(Watch* watch) {
  ResetEvent(watch->noticed);
  watch->overlapped = OVERLAPPED{};
  watch->overlapped.hEvent = watch->noticed;
  watch->reading = ReadDirectoryChangesW(
      watch->folder, watch->buffer, sizeof watch->buffer, FALSE, kNoticeKinds,
      nullptr, &watch->overlapped, nullptr);
  return watch->reading;
}

// True when the notices read name the file; too many notices for the
// buffer (none handed over) count as a change too.
bool NamesTheFile(const Watch& watch, DWORD length) {
  if (length == 0) return true;
  for (DWORD at = 0; at < length;) {
    const auto* notice =
        reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(watch.buffer + at);
    const int count = static_cast<int>(notice->FileNameLength / sizeof(WCHAR));
    if (CompareStringOrdinal(notice->FileName, count, watch.name.c_str(),
                             static_cast<int>(watch.name.size()),
                             TRUE) == CSTR_EQUAL) {
      return true;
    }
    if (notice->NextEntryOffset == 0) break;
    at += notice->NextEntryOffset;
  }
  return false;
}

}  // namespace

int WatchFile(void*, const std::string& path) {
  auto watch = std::make_unique<Watch>();
  std::string folder, name;
  SplitWatchedPath(path, true, &folder, &name);
  if (name.empty()) return -EISDIR;
  watch->name = Wide(name);
  watch->folder =
      CreateFileW(Wide(folder).c_str(), FILE_LIST_DIRECTORY,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (watch->folder == INVALID_HANDLE_VALUE) {
    return -ErrorNumber(GetLastError());
  }
  watch->noticed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  watch->wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (watch->noticed == nullptr || watch->wake == nullptr ||
      !StartReading(watch.get())) {
    return -ErrorNumber(GetLastError());
  }
  return watches.Add(std::move(watch));
}

int WaitForChange(void*, int number, int timeout_ms) {
  Watch* watch = watches.Find(number);
  if (watch == nullptr) return -EBADF;
  const int64_t deadline = DeadlineAfter(timeout_ms);
  for (;;) {
    const int left = MillisecondsLeft(deadline);
    // The notices first: a change is told before a wake that came with it.
    const HANDLE events[2] = {watch->noticed, watch->wake};
    DWORD which = WaitForMultipleObjects(
        2, events, FALSE, left < 0 ? INFINITE : static_cast<DWORD>(left));
    if (which == WAIT_TIMEOUT) return kWatchTimedOut;
    if (which == WAIT_OBJECT_0 + 1) return kWatchWoken;
    if (which != WAIT_OBJECT_0) return -ErrorNumber(GetLastError());
    DWORD length = 0;
    watch->reading = false;
    bool read =
        GetOverlappedResult(watch->folder, &watch->overlapped, &length, FALSE);
    // The folder gone, or the notices lost: a change the file's read shows.
    bool changed = !read || NamesTheFile(*watch, length);
    if (!StartReading(watch) && !changed) return -ErrorNumber(GetLastError());
    if (changed) return kWatchChanged;
  }
}

void WakeWatch(void*, int number) {
  watches.Wake(number, [](const Watch& watch) { SetEvent(watch.wake); });
}

void EndWatch(void*, int number) { watches.Remove(number); }

int64_t SteadyMilliseconds(void*) {
  return static_cast<int64_t>(GetTickCount64());
}

}  // namespace common
