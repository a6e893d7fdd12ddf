#include "watch/file_watcher.h"

#include <algorithm>

namespace watch {

FileWatcher::FileWatcher(const common::World& world, std::string path)
    : world_(world), path_(std::move(path)) {}

FileWatcher::~FileWatcher() {
  if (watch_ >= 0) world_.endWatch(world_.context, watch_);
}

int FileWatcher::Start() {
  int watch = world_.watchFile(world_.context, path_);
  if (watch < 0) return -watch;
  watch_ = watch;
  return 0;
}

void FileWatcher::Wake() { world_.wakeWatch(world_.context, watch_); }

// A final check comes when the file has stayed not whole for long enough:
// only then is it damaged.
void FileWatcher::Check(const WatchActions& actions, bool final_check) {
  int read_error = world_.readFile(world_.context, path_, &bytes_);
  std::string reason;
  if (actions.check(actions.caller, read_error, bytes_, &reason)) {
    shown_ = Shown::kWhole;
  } else if (final_check) {
    shown_ = Shown::kDamaged;
    actions.damaged(actions.caller, reason);
  } else if (shown_ == Shown::kNothing || shown_ == Shown::kWhole) {
    shown_ = Shown::kWaiting;
    actions.waiting(actions.caller);
  }
}

int FileWatcher::Run(const WatchActions& actions) {
  constexpr int64_t kNever = -1;
  // The start counts as a change that has settled.
  int64_t check_due = Now();
  int64_t damage_due = kNever;
  int64_t burst_start = check_due;
  for (;;) {
    int64_t now = Now();
    if (check_due != kNever && now >= check_due) {
      check_due = kNever;
      Check(actions, false);
      // Unchanged from now on for long enough, a file not whole is damaged.
      damage_due = shown_ == Shown::kWhole ? kNever : now + kDamagedAfterMs;
    } else if (damage_due != kNever && now >= damage_due) {
      damage_due = kNever;
      Check(actions, true);
    }
    const int64_t due = check_due != kNever ? check_due : damage_due;
    const int timeout =
        due == kNever ? -1 : static_cast<int>(std::max<int64_t>(due - now, 0));
    const int waited = world_.waitForChange(world_.context, watch_, timeout);
    if (waited < 0) return -waited;
    if (waited == common::kWatchChanged) {
      now = Now();
      if (check_due == kNever) burst_start = now;
      check_due = std::min(now + kSettleMs, burst_start + kLongestBurstMs);
      damage_due = kNever;
    } else if (waited == common::kWatchWoken && actions.woken(actions.caller)) {
      return 0;
    }
  }
}

}  // namespace watch
