// Watching a file and checking it after every save: a burst of changes is
// checked once, on the file's final bytes, when it has settled. A file
// that is not whole (cut short while written, gone while replaced) leaves
// the last whole check standing while it changes, and is called damaged
// only once it has stayed so for a second. The check itself is the
// caller's; files, waits and clock come through the world.
#ifndef WATCH_FILE_WATCHER_H_
#define WATCH_FILE_WATCHER_H_

#include <cstdint>
#include <string>

#include "common/world.h"

namespace watch {

// Milliseconds.
constexpr int kSettleMs = 30;          // quiet after a change, then the check
constexpr int kLongestBurstMs = 1000;  // changes this long are checked anyway
constexpr int kDamagedAfterMs = 1000;  // not whole and unchanged this long

// What the watcher calls, always from the thread that runs it.
struct WatchActions {
  void* caller;  // handed back to every call

  // Checks the file as read: its bytes when read_error is 0, otherwise the
  // error number of the failed read (ENOENT: there is no such file now).
  // True when the file was whole and its check is shown; false, with
  // *reason saying why it is not whole, when nothing is shown.
  bool (*check)(void* caller, int read_error, const std::string& bytes,
                std::string* reason);

  // The file is not whole but may still be being written: the last whole
  // check stands, and the caller says that it waits for the file.
  void (*waiting)(void* caller);

  // The file has stayed not whole for kDamagedAfterMs: reason is the
  // check's. Called again whenever it stays not whole after a change,
  // until a whole check.
  void (*damaged)(void* caller, const std::string& reason);

  // Wake was called: true ends Run.
  bool (*woken)(void* caller);
};

class FileWatcher {
 public:
  // Watches the file at path in world, which must outlive the watcher.
  FileWatcher(const common::World& world, std::string path);
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  // Starts watching: 0, or the error number that says why the file cannot
  // be watched (its folder missing, the system's watches used up).
  int Start();

  // Checks the file at once, then after each save, until woken() says to
  // end: 0 then, or the error number of a failed wait. After Start.
  int Run(const WatchActions& actions);

  // Makes Run call woken() soon. Safe from any thread between Start and
  // the watcher's end.
  void Wake();

 private:
  enum class Shown { kNothing, kWhole, kWaiting, kDamaged };

  void Check(const WatchActions& actions, bool final_check);
  int64_t Now() const { return world_.milliseconds(world_.context); }

  const common::World& world_;
  const std::string path_;
  int watch_ = -1;
  std::string bytes_;  // the last read, its room kept for the next
  Shown shown_ = Shown::kNothing;
};

}  // namespace watch

#endif  // WATCH_FILE_WATCHER_H_
