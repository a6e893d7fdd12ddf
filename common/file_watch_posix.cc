// Watching a file on Linux: inotify on its folder, the events for the
// file's name counted, and an eventfd to wake a wait.
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "common/file_watch.h"
#include "common/watch_table.h"
#include "common/world.h"

namespace common {
namespace {

// The events that change what the file's name holds: a write (a write in
// progress, and its close), a file renamed to or away from it, created,
// deleted, its times or rights touched (a touch of the modification time
// alone comes as a write). The folder's own end, and lost events, count
// for every name.
constexpr uint32_t kNameEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO |
                                 IN_MOVED_FROM | IN_CREATE | IN_DELETE |
                                 IN_ATTRIB;
constexpr uint32_t kFolderEvents =
    IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED | IN_Q_OVERFLOW;

struct Watch {
  int notices = -1;  // the inotify descriptor
  int wake = -1;     // an eventfd
  std::string name;

  ~Watch() {
    if (notices >= 0) close(notices);
    if (wake >= 0) close(wake);
  }
};

WatchTable<Watch> watches;

// Reads the notices waiting: true when one of them is for the file.
bool ReadNotices(const Watch& watch, int* error) {
  alignas(inotify_event) char buffer[16 * 1024];
  bool changed = false;
  for (;;) {
    ssize_t n = read(watch.notices, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return changed;
    if (n <= 0) {
      *error = n < 0 ? errno : EIO;
      return changed;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if ((event->mask & kFolderEvents) != 0 ||
          ((event->mask & kNameEvents) != 0 && event->len > 0 &&
           watch.name == event->name)) {
        changed = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

}  // namespace

int WatchFile(void*, const std::string& path) {
  auto watch = std::make_unique<Watch>();
  // A sheet that is a symbolic link changes where its target lives, so that
  // folder is the one watched; a dangling link is watched where it stands.
  struct stat link;
  std::unique_ptr<char, decltype(&free)> target(nullptr, &free);
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    target.reset(realpath(path.c_str(), nullptr));
  }
  std::string folder;
  SplitWatchedPath(target != nullptr ? target.get() : path, false, &folder,
                   &watch->name);
  if (watch->name.empty()) return -EISDIR;
  watch->notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch->notices < 0) return -errno;
  if (inotify_add_watch(
          watch->notices, folder.c_str(),
          kNameEvents | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) < 0) {
    return -errno;
  }
  watch->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (watch->wake < 0) return -errno;
  return watches.Add(std::move(watch));
}

int WaitForChange(void*, int number, int timeout_ms) {
  Watch* watch = watches.Find(number);
  if (watch == nullptr) return -EBADF;
  const int64_t deadline = DeadlineAfter(timeout_ms);
  for (;;) {
    const int left = MillisecondsLeft(deadline);
    pollfd ready[2] = {{watch->notices, POLLIN, 0}, {watch->wake, POLLIN, 0}};
    int n = poll(ready, 2, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -errno;
    if (n == 0) return kWatchTimedOut;
    int error = 0;
    // A change is told first; a wake that came with it stays for the next
    // wait.
    if (ready[0].revents != 0 && ReadNotices(*watch, &error)) {
      return kWatchChanged;
    }
    if (error != 0) return -error;
    if (ready[1].revents != 0) {
      uint64_t count;
      if (read(watch->wake, &count, sizeof count) < 0 && errno != EAGAIN) {
        return -errno;
      }
      return kWatchWoken;
    }
  }
}

void WakeWatch(void*, int number) {
  watches.Wake(number, [](const Watch& watch) {
    const uint64_t one = 1;
    while (write(watch.wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
  });
}

void EndWatch(void*, int number) { watches.Remove(number); }

int64_t SteadyMilliseconds(void*) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace common
