/*
 * Keeps a file system and clocks in plain containers and hands them to the program as a
 * common::World. The World's function pointers are MemoryWorld's static members, and each one gets
 * the object back as void* self. RefuseRead, RefuseCreate, PlaceOther and LimitWrites arm failures
 * that the callbacks check before touching files_. Handle writes and whole-file replacements share
 * one byte budget. Watching needs no sleeping: Save, Rename, Delete and Touch flag open watches on
 * a path, and WaitForChange moves clockMs through the scheduled timeline. RunInMemory connects
 * strings to a Console and runs the program against this world.
 */
#include "testing/memory_world.h"

#include <algorithm>
#include <cerrno>
#include <sstream>

#include "common/console.h"

namespace testing_util {

// The pointers are listed in the order of common::World's members, after this as the context
// passed back to each one.
MemoryWorld::MemoryWorld()
    : world_{this,        ReadFile,
             CreateFile,  WriteFile,
             CloseFile,   Now,
             SameFile,    TargetKind,
             ReplaceFile, WriteStandardOutput,
             WatchFile,   WaitForChange,
             WakeWatch,   EndWatch,
             Milliseconds} {}

void MemoryWorld::AddFile(const std::string& path, std::string bytes) {
  // Replaces any bytes already at path.
  files_[path] = std::move(bytes);
}

const std::string* MemoryWorld::File(const std::string& path) const {
  auto found = files_.find(path);
  return found == files_.end() ? nullptr : &found->second;
}

std::vector<std::string> MemoryWorld::Paths() const {
  std::vector<std::string> paths;
  // files_ is a std::map, so the paths come sorted by name.
  for (const auto& file : files_) paths.push_back(file.first);
  return paths;
}

int MemoryWorld::ReadFile(void* self, const std::string& path,
                          std::string* bytes) {
  auto* world = static_cast<MemoryWorld*>(self);
  // Failures are checked in this order: a refused read, then something that is not a regular file,
  // then a missing file (ENOENT). Each failure clears the output.
  auto unreadable = world->unreadable_.find(path);
  if (unreadable != world->unreadable_.end()) {
    bytes->clear();
    return unreadable->second;
  }
  const int other = TargetKind(self, path);
  if (other != 0) {
    bytes->clear();
    return other;
  }
  const std::string* file = world->File(path);
  if (file == nullptr) {
    bytes->clear();
    return ENOENT;
  }
  *bytes = *file;
  return 0;
}

int MemoryWorld::CreateFile(void* self, const std::string& path) {
  auto* world = static_cast<MemoryWorld*>(self);
  auto refused = world->refused_.find(path);
  // A refused creation comes back negated, for example -EACCES, so that any non-negative result is
  // a handle.
  if (refused != world->refused_.end()) return -refused->second;
  // Creating truncates an existing file. Each call gets a new handle, even for the same path;
  // handles are indices into handles_ and are never reused.
  world->files_[path].clear();
  world->handles_.push_back(path);
  return static_cast<int>(world->handles_.size() - 1);
}

bool MemoryWorld::WriteFile(void* self, int handle, const char* data,
                            size_t n) {
  auto* world = static_cast<MemoryWorld*>(self);
  // A write takes only what is left of the shared budget: with a limit of 10, 8 bytes already
  // written and n = 5, 2 bytes are appended and false is returned.
  size_t room = world->writeLimit_ - world->written_;
  size_t taken = n < room ? n : room;
  // An unknown handle makes at() throw std::out_of_range.
  world->files_[world->handles_.at(static_cast<size_t>(handle))].append(data,
                                                                        taken);
  world->written_ += taken;
  return taken == n;
}

// There is nothing to flush, and handles stay usable after closing.
bool MemoryWorld::CloseFile(void*, int) { return true; }

common::Moment MemoryWorld::Now(void* self) {
  return static_cast<MemoryWorld*>(self)->now;
}

// Files in memory have one name each.
bool MemoryWorld::SameFile(void*, const std::string& a, const std::string& b) {
  return a == b;
}

int MemoryWorld::TargetKind(void* self, const std::string& path) {
  auto* world = static_cast<MemoryWorld*>(self);
  auto other = world->others_.find(path);
  // 0 means a regular file or nothing at all; anything else is the error number given to
  // PlaceOther.
  return other == world->others_.end() ? 0 : other->second;
}

int MemoryWorld::ReplaceFile(void* self, const std::string& path,
                             const char* data, size_t n) {
  auto* world = static_cast<MemoryWorld*>(self);
  const int other = TargetKind(self, path);
  if (other != 0) return other;
  auto refused = world->refused_.find(path);
  // Unlike CreateFile, a refused replace returns the error number positive.
  if (refused != world->refused_.end()) return refused->second;
  // All or nothing: a replacement that would pass the budget leaves the old bytes and counts
  // nothing.
  if (n > world->writeLimit_ - world->written_) return ENOSPC;
  world->files_[path].assign(data, n);
  world->written_ += n;
  return 0;
}

int MemoryWorld::WriteStandardOutput(void* self, const char* data, size_t n) {
  static_cast<MemoryWorld*>(self)->standardOutput.append(data, n);
  return 0;
}

void MemoryWorld::Save(const std::string& path, std::string bytes) {
  files_[path] = std::move(bytes);
  // Marks every open watch on this path as changed.
  Changed(path);
}

void MemoryWorld::Rename(const std::string& from, const std::string& to) {
  auto found = files_.find(from);
  if (found == files_.end()) return;
  std::string bytes = std::move(found->second);
  files_.erase(found);
  files_[to] = std::move(bytes);
  // Both names report a change: watches on the old name see it vanish, and those on the new name
  // see new bytes. A missing source changes nothing.
  Changed(from);
  Changed(to);
}

void MemoryWorld::Delete(const std::string& path) {
  // Only a file that existed reports a change.
  if (files_.erase(path) > 0) Changed(path);
}

void MemoryWorld::Touch(const std::string& path) {
  if (files_.count(path) > 0) Changed(path);
}

void MemoryWorld::At(int64_t at_ms, std::function<void()> change) {
  // A std::multimap keeps equal keys in insertion order, which is why changes at one time run in
  // the order given.
  timeline_.emplace(at_ms, std::move(change));
}

int MemoryWorld::OpenWatches() const {
  int open = 0;
  // Each bool adds 0 or 1.
  for (const Watch& watch : watches_) open += watch.open;
  return open;
}

void MemoryWorld::Changed(const std::string& path) {
  for (Watch& watch : watches_) {
    // Ended watches are not flagged.
    if (watch.open && watch.path == path) watch.changed = true;
  }
}

int MemoryWorld::WatchFile(void* self, const std::string& path) {
  auto* world = static_cast<MemoryWorld*>(self);
  // Watches are never removed, so a number stays valid after EndWatch; new numbers are indices
  // into watches_.
  world->watches_.push_back(Watch{path});
  return static_cast<int>(world->watches_.size() - 1);
}

int MemoryWorld::WaitForChange(void* self, int number, int timeout_ms) {
  auto* world = static_cast<MemoryWorld*>(self);
  Watch& watch = world->watches_.at(static_cast<size_t>(number));
  // Pending flags are reported first, a change before a wake. Otherwise the earliest scheduled
  // change runs if it falls within the timeout; a negative timeout accepts any change. Running it
  // may set a flag, and the loop looks again.
  for (;;) {
    if (watch.changed) {
      watch.changed = false;
      return common::kWatchChanged;
    }
    if (watch.woken) {
      watch.woken = false;
      return common::kWatchWoken;
    }
    auto next = world->timeline_.begin();
    const bool comes =
        next != world->timeline_.end() &&
        (timeout_ms < 0 || next->first <= world->clockMs + timeout_ms);
    if (!comes) break;
    // The clock never moves backwards: a change scheduled in the past runs at the current time.
    world->clockMs = std::max(world->clockMs, next->first);
    // The change is moved out and erased before it is called, so a change that calls At itself
    // does not upset this iterator.
    std::function<void()> change = std::move(next->second);
    world->timeline_.erase(next);
    change();
  }
  // With no change left, a wait for ever reports woken.
  if (timeout_ms < 0) return common::kWatchWoken;
  // A bounded wait that sees no change in time adds the whole timeout to wherever the clock
  // stands: from 100 with a timeout of 50, the clock ends at 150.
  world->clockMs += timeout_ms;
  return common::kWatchTimedOut;
}

void MemoryWorld::WakeWatch(void* self, int number) {
  static_cast<MemoryWorld*>(self)
      ->watches_.at(static_cast<size_t>(number))
      .woken = true;
}

void MemoryWorld::EndWatch(void* self, int number) {
  static_cast<MemoryWorld*>(self)
      ->watches_.at(static_cast<size_t>(number))
      .open = false;
}

int64_t MemoryWorld::Milliseconds(void* self) {
  return static_cast<MemoryWorld*>(self)->clockMs;
}

namespace {

// Used when the test passes no drop front: it says so on the console and fails with kWindowFailed.
common::Status NoWindow(const common::DropPage&, common::Console& console,
                        std::string*, common::RunOptions*) {
  console.Line("no drop window in memory");
  return common::Status::kWindowFailed;
}

}  // namespace

MemoryRun RunInMemory(const common::Program& program,
                      const std::vector<std::string>& parameters,
                      MemoryWorld* world, const std::string& input,
                      common::DropFront drop_front, bool closes_with_run) {
  // The console reads from the input string, so an empty string ends at once.
  std::istringstream in(input);
  std::ostringstream out;
  common::Console console(in, out, closes_with_run);
  MemoryRun run;
  run.exitStatus = common::RunProgram(
      program, parameters, console,
      drop_front != nullptr ? drop_front : NoWindow, world->world());
  run.console = out.str();
  // Collects the input up to the first NUL byte or the end, that is, what the program did not
  // read.
  std::getline(in, run.unreadInput, '\0');
  return run;
}

}  // namespace testing_util
