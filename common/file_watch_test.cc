// The system's file watch on real folders: every way a program saves a file
// ends a wait, other files' changes do not, and a wake from another thread
// ends one.
#include "common/file_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <thread>

#include "common/platform.h"
#include "testing/test_util.h"

namespace common {
namespace {

using testing_util::TempDir;
using testing_util::WriteFile;

// Only the last separator splits, and a backslash counts only when asked. A trailing separator
// leaves an empty name, which WatchFile refuses with -EISDIR. The root and a drive's root keep
// their separator.
TEST(SplitWatchedPath, FolderAndName) {
  const struct {
    const char* path;
    bool backslash;
    const char* folder;
    const char* name;
  } kCases[] = {
      {"ball.png", false, ".", "ball.png"},
      {"art/ball.png", false, "art", "ball.png"},
      {"/ball.png", false, "/", "ball.png"},
      {"/a/b\\c.png", false, "/a", "b\\c.png"},
      {"a\\b\\c.png", true, "a\\b", "c.png"},
      {"C:\\c.png", true, "C:\\", "c.png"},
      {"art/", false, "art", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    std::string folder, name;
    SplitWatchedPath(c.path, c.backslash, &folder, &name);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
  }
}

class SystemWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet_ = dir_.File("sheet.png");
    // The watch starts before sheet.png exists. It watches the folder, so the first save, a
    // create, is still seen.
    watch_ = world_.watchFile(world_.context, sheet_);
    ASSERT_GE(watch_, 0);
  }
  void TearDown() override { world_.endWatch(world_.context, watch_); }

  int Wait(int timeout_ms) {
    return world_.waitForChange(world_.context, watch_, timeout_ms);
  }

  const World& world_ = SystemWorld();
  TempDir dir_;
  std::string sheet_;
  int watch_ = -1;
};

TEST_F(SystemWatch, EveryKindOfSaveEndsAWait) {
  const struct {
    const char* name;
    std::function<void(const TempDir&, const std::string&)> save;
  } kSaves[] = {
      {"created", [](const TempDir&,
                     const std::string& sheet) { WriteFile(sheet, "one"); }},
      {"rewritten in place",
       [](const TempDir&, const std::string& sheet) {
         WriteFile(sheet, "two");
       }},
      {"renamed over",
       [](const TempDir& dir, const std::string& sheet) {
         WriteFile(dir.File("sheet.png.tmp"), "three");
         std::rename(dir.File("sheet.png.tmp").c_str(), sheet.c_str());
       }},
      {"touched",
       [](const TempDir&, const std::string& sheet) {
         // A null times array sets both the access and the modification time to now.
         utimensat(AT_FDCWD, sheet.c_str(), nullptr, 0);
       }},
      {"its modification time alone set",
       [](const TempDir&, const std::string& sheet) {
         // UTIME_OMIT keeps the access time, so only the modification time changes, and the watch
         // must still see it.
         const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
         utimensat(AT_FDCWD, sheet.c_str(), times, 0);
       }},
      {"deleted",
       [](const TempDir&, const std::string& sheet) { unlink(sheet.c_str()); }},
      {"written anew",
       [](const TempDir&, const std::string& sheet) {
         WriteFile(sheet, "four");
       }},
      {"renamed away",
       [](const TempDir& dir, const std::string& sheet) {
         std::rename(sheet.c_str(), dir.File("away.png").c_str());
       }},
  };
  // The saves run in order on one file, each from the state the one before left. Rewriting needs
  // the file created, deleting comes before writing anew, and renaming away leaves no sheet.
  for (const auto& s : kSaves) {
    SCOPED_TRACE(s.name);
    s.save(dir_, sheet_);
    // 5000 ms bounds a wait that should end at once, so a lost notice fails the test instead of
    // hanging it.
    EXPECT_EQ(Wait(5000), kWatchChanged);
    // Every notice of the save went with that one wait.
    EXPECT_EQ(Wait(50), kWatchTimedOut);
  }
}

// Names that extend sheet.png, and a sheet.png in a subfolder, must not match. Only the exact name
// in the watched folder counts.
TEST_F(SystemWatch, OtherFilesOfTheFolderAreNoChange) {
  WriteFile(dir_.File("other.png"), "x");
  WriteFile(dir_.File("sheet.png.tmp"), "x");
  WriteFile(dir_.File("sheet.png2"), "x");
  unlink(dir_.File("other.png").c_str());
  mkdir(dir_.File("sub").c_str(), 0700);
  WriteFile(dir_.File("sub/sheet.png"), "x");
  const int64_t start = world_.milliseconds(world_.context);
  EXPECT_EQ(Wait(200), kWatchTimedOut);
  // The wait must have lasted its whole timeout, not ended early with a false timeout.
  EXPECT_GE(world_.milliseconds(world_.context) - start, 200);
}

TEST_F(SystemWatch, AWakeFromAnotherThreadEndsAWaitAfterTheChange) {
  std::thread waker([this] {
    // The wake comes 50 ms later, while Wait(-1), which has no deadline, is blocked.
    usleep(50 * 1000);
    world_.wakeWatch(world_.context, watch_);
  });
  EXPECT_EQ(Wait(-1), kWatchWoken);
  waker.join();
  // A wake that comes with a change ends the wait after it.
  WriteFile(sheet_, "one");
  // Both the change and the wake are now pending before the next wait.
  world_.wakeWatch(world_.context, watch_);
  EXPECT_EQ(Wait(5000), kWatchChanged);
  EXPECT_EQ(Wait(5000), kWatchWoken);
  // A timeout of 0 only polls, and nothing is left pending after the two waits.
  EXPECT_EQ(Wait(0), kWatchTimedOut);
}

// A sheet linked from another folder is saved where its target lives.
TEST(SystemWatchStart, ALinkedSheetIsWatchedWhereItsTargetLives) {
  const World& world = SystemWorld();
  TempDir dir;
  mkdir(dir.File("art").c_str(), 0700);
  mkdir(dir.File("game").c_str(), 0700);
  WriteFile(dir.File("art/sheet.png"), "one");
  ASSERT_EQ(symlink(dir.File("art/sheet.png").c_str(),
                    dir.File("game/sheet.png").c_str()),
            0);
  // The path names the link in game, but the target's folder, art, is watched, so the rename over
  // art/sheet.png ends the wait.
  const int watch = world.watchFile(world.context, dir.File("game/sheet.png"));
  ASSERT_GE(watch, 0);
  WriteFile(dir.File("art/sheet.png.tmp"), "two");
  std::rename(dir.File("art/sheet.png.tmp").c_str(),
              dir.File("art/sheet.png").c_str());
  EXPECT_EQ(world.waitForChange(world.context, watch, 5000), kWatchChanged);
  world.endWatch(world.context, watch);
}

TEST(SystemWatchStart, AMissingFolderIsRefused) {
  const World& world = SystemWorld();
  TempDir dir;
  // The folder none does not exist, so the watch cannot start.
  EXPECT_EQ(world.watchFile(world.context, dir.File("none/sheet.png")),
            -ENOENT);
  WriteFile(dir.File("file"), "");
  // A regular file where the folder should be gives -ENOTDIR instead.
  EXPECT_EQ(world.watchFile(world.context, dir.File("file/sheet.png")),
            -ENOTDIR);
}

}  // namespace
}  // namespace common
