// The system's side of the world's file watching (World::watchFile and the
// calls after it) and its steady clock. One implementation per platform,
// chosen by the build: inotify on Linux (file_watch_posix.cc), directory
// change notices on Windows (file_watch_win32.cc).
#ifndef COMMON_FILE_WATCH_H_
#define COMMON_FILE_WATCH_H_

#include <cstdint>
#include <string>

namespace common {

// As World's functions of the same names say; context is not used.
int WatchFile(void* context, const std::string& path);
int WaitForChange(void* context, int watch, int timeout_ms);
void WakeWatch(void* context, int watch);
void EndWatch(void* context, int watch);
int64_t SteadyMilliseconds(void* context);

// When a wait of timeout_ms from now ends, for MillisecondsLeft; a
// negative timeout, which waits for ever, gives a deadline of none.
int64_t DeadlineAfter(int timeout_ms);
// The milliseconds left until the deadline, 0 once it has passed; -1 for a
// deadline of none.
int MillisecondsLeft(int64_t deadline);

// The folder to watch for the file at path, and the file's name in it: "."
// for a bare name, "/" for a file at the root. Both separators count where
// the system has two.
void SplitWatchedPath(const std::string& path, bool backslash_too,
                      std::string* folder, std::string* name);

}  // namespace common

#endif  // COMMON_FILE_WATCH_H_
