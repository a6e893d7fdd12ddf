// A whole run of a program inside the test process: files are strings in a
// MemoryWorld, the clock stands still, the console reads and writes strings.
// The fuzzer and every test that runs a conversion in memory go through
// RunInMemory. Watching runs on a timeline: the saves a test schedules
// happen when a wait's steady clock reaches them.
#ifndef TESTING_MEMORY_WORLD_H_
#define TESTING_MEMORY_WORLD_H_

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/run.h"
#include "common/world.h"

namespace testing_util {

// The moment the clock of a MemoryWorld shows unless told otherwise: the
// header's line ";auto created 2024/02/29 23:59:58".
constexpr common::Moment kFixedMoment = {2024, 2, 29, 23, 59, 58};

class MemoryWorld {
 public:
  MemoryWorld();
  MemoryWorld(const MemoryWorld&) = delete;
  MemoryWorld& operator=(const MemoryWorld&) = delete;

  // The world to run in; valid as long as this object.
  const common::World& world() const { return world_; }

  void AddFile(const std::string& path, std::string bytes);
  // The file's bytes; nullptr when there is no such file.
  const std::string* File(const std::string& path) const;
  // The paths of every file, added or created, in order.
  std::vector<std::string> Paths() const;

  // Reading the file at path fails with the error number, as the system's
  // world gives it (EACCES, EISDIR, ...).
  void RefuseRead(const std::string& path, int error_number) {
    unreadable_[path] = error_number;
  }
  // Creating a file at path fails with the error number.
  void RefuseCreate(const std::string& path, int error_number = EACCES) {
    refused_[path] = error_number;
  }
  // The written files fill up after this many bytes in all: a write that
  // would pass the limit keeps the bytes up to it and fails, like a full
  // disk (ENOSPC). A file replaced whole that would pass it is not
  // replaced.
  void LimitWrites(size_t bytes) { writeLimit_ = bytes; }
  // Something that is no regular file lies at path, of the kind the error
  // number gives (EISDIR, ESPIPE, ENODEV, ENXIO): reading, replacing and
  // the writer's look at it say so.
  void PlaceOther(const std::string& path, int error_number) {
    others_[path] = error_number;
  }

  // Everything written to the standard output.
  std::string standardOutput;

  common::Moment now = kFixedMoment;

  // What other programs do to the files, each a change to the watches of
  // the names it touches: a save of the whole file or of part of it (in
  // place, or anew where there was none), a rename over the target, a
  // delete, a touch that leaves the bytes as they are.
  void Save(const std::string& path, std::string bytes);
  void Rename(const std::string& from, const std::string& to);
  void Delete(const std::string& path);
  void Touch(const std::string& path);

  // Runs change once a wait's clock reaches at_ms; changes at one time run
  // in the order given. A wait moves the clock to the next change, or by
  // its whole timeout when none comes sooner. A wait for ever once no
  // change is left is woken, as though the program were told to stop.
  void At(int64_t at_ms, std::function<void()> change);
  // The steady clock in milliseconds.
  int64_t clockMs = 0;
  // The watches started and not yet ended.
  int OpenWatches() const;

 private:
  struct Watch {
    std::string path;
    bool open = true;
    bool changed = false;
    bool woken = false;
  };
  void Changed(const std::string& path);

  static int WatchFile(void* self, const std::string& path);
  static int WaitForChange(void* self, int watch, int timeout_ms);
  static void WakeWatch(void* self, int watch);
  static void EndWatch(void* self, int watch);
  static int64_t Milliseconds(void* self);

  static int ReadFile(void* self, const std::string& path, std::string* bytes);
  static int CreateFile(void* self, const std::string& path);
  static bool WriteFile(void* self, int handle, const char* data, size_t n);
  static bool CloseFile(void* self, int handle);
  static bool SameFile(void* self, const std::string& a, const std::string& b);
  static int TargetKind(void* self, const std::string& path);
  static int ReplaceFile(void* self, const std::string& path, const char* data,
                         size_t n);
  static int WriteStandardOutput(void* self, const char* data, size_t n);
  static common::Moment Now(void* self);

  common::World world_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> handles_;  // the path of each handle given out
  std::map<std::string, int> unreadable_;
  std::map<std::string, int> refused_;
  std::map<std::string, int> others_;
  size_t writeLimit_ = static_cast<size_t>(-1);
  size_t written_ = 0;
  std::vector<Watch> watches_;
  std::multimap<int64_t, std::function<void()>> timeline_;
};

struct MemoryRun {
  int exitStatus;
  std::string console;      // everything printed, line ends as "\n"
  std::string unreadInput;  // the console input the run left unread
};

// Runs the program in the world with the parameters (those after the
// program's own path), input as the console's input (an empty input ends
// every wait for Enter at once). Without parameters drop_front stands in
// for the drop window; none given, drop mode fails like a missing display.
// closes_with_run: the console is one that closes with the program.
MemoryRun RunInMemory(const common::Program& program,
                      const std::vector<std::string>& parameters,
                      MemoryWorld* world, const std::string& input = "",
                      common::DropFront drop_front = nullptr,
                      bool closes_with_run = false);

}  // namespace testing_util

#endif  // TESTING_MEMORY_WORLD_H_
