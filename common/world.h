// The outside world of a run as a plain table of functions: the image file
// read whole, the output file created, written and closed, a file replaced
// whole, the standard output, the local clock, and a file watched for
// changes with a steady clock to time them. The programs run in the
// system's world (SystemWorld in platform.h); tests and the fuzzer in one
// held in memory.
#ifndef COMMON_WORLD_H_
#define COMMON_WORLD_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/moment.h"

namespace common {

// What a wait for a change to a watched file ends with; a failure is minus
// the error number instead.
enum WatchWait {
  kWatchTimedOut = 0,  // the time ran out without a change
  kWatchChanged = 1,   // the file changed since the previous wait
  kWatchWoken = 2,     // wakeWatch was called
};

// Failures come back as the system's error numbers (errno values), so that
// a caller can say why.
struct World {
  void* context;  // handed back to every function

  // Reads the regular file at path whole into *bytes: 0, or the error
  // number that says why it cannot. What is no regular file is refused by
  // its kind: EISDIR a folder, ESPIPE a named pipe, ENODEV a device, ENXIO
  // a socket. A file that ends before its size is read gives EIO.
  int (*readFile)(void* context, const std::string& path, std::string* bytes);

  // Creates the file for writing, emptying an existing one: its handle (0
  // or more), or minus the error number that says why it cannot.
  int (*createFile)(void* context, const std::string& path);

  // Writes all n bytes; false when any of them is refused. This and
  // closeFile may be called from a stop signal's handler: the system's are
  // safe there.
  bool (*writeFile)(void* context, int handle, const char* data, size_t n);

  // Closes the handle; false when the close reports a failed write.
  bool (*closeFile)(void* context, int handle);

  // The local date and time now, to the second.
  Moment (*now)(void* context);

  // True for equal paths, and for two names of one existing file (a link, a
  // path through another folder): what a writer checks before it would
  // replace the file it read.
  bool (*sameFile)(void* context, const std::string& a, const std::string& b);

  // What lies at path, for a writer that would replace it: 0 when nothing
  // or a regular file, otherwise the error number of its kind, as readFile
  // gives it (EISDIR, ESPIPE, ENODEV, ENXIO).
  int (*targetKind)(void* context, const std::string& path);

  // Makes the n bytes the whole file at path, as a careful program writes
  // a file: into a new temporary file in path's folder, handed to the disk
  // and renamed over path only once complete. 0, or the error number that
  // says why not; a file at path is then as it was, and no temporary file
  // is left. A write beyond the file size limit fails with EFBIG.
  int (*replaceFile)(void* context, const std::string& path, const char* data,
                     size_t n);

  // Writes all n bytes to the standard output, byte for byte: 0, or the
  // error number that says why not.
  int (*writeStandardOutput)(void* context, const char* data, size_t n);

  // Starts watching the file at path by watching its folder (for a
  // symbolic link, its target's): whatever creates, rewrites, renames over,
  // deletes or touches a file of that name there is a change. The file
  // need not exist; its folder must. A watch number (0 or more), or minus
  // the error number that says why not.
  int (*watchFile)(void* context, const std::string& path);

  // Waits until the watched file changes, wakeWatch is called or timeout_ms
  // pass (a negative timeout waits for ever), without polling: a WatchWait,
  // or minus the error number. Every change before the call counts, and
  // all of them end one wait. A change and a wake that come together end
  // two waits, the change first. One thread waits on a watch at a time.
  int (*waitForChange)(void* context, int watch, int timeout_ms);

  // Ends the current or next wait on the watch with kWatchWoken. Safe from
  // any thread, until endWatch.
  void (*wakeWatch)(void* context, int watch);

  // Stops the watch; its number is not to be used again. Not while a wait
  // on it runs.
  void (*endWatch)(void* context, int watch);

  // A steady clock in milliseconds, for timing waits: it never goes back,
  // and its start means nothing.
  int64_t (*milliseconds)(void* context);
};

}  // namespace common

#endif  // COMMON_WORLD_H_
