// The watcher on a timeline of saves in memory: when it checks, on which
// bytes, and when a file not whole is waited for or called damaged.
#include "watch/file_watcher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "testing/memory_world.h"

namespace watch {
namespace {

using testing_util::MemoryWorld;

// The watched path; saves to other names, even in the same folder, must not bring a check.
constexpr char kSheet[] = "art/sheet.png";

// What the watcher did, one line each, after the clock: "130 check v2",
// "130 waiting". The check takes bytes that end in "." as whole.
class Recorder {
 public:
  // The world is kept so that each line can be stamped with its clock, in milliseconds.
  explicit Recorder(const MemoryWorld& world) : world_(world) {}

  // The caller pointer is this recorder, so the recorder must outlive Run.
  WatchActions Actions() {
    return WatchActions{this, Check, Waiting, Damaged, Woken};
  }

  std::vector<std::string> log;
  // Each woken() call spends one of these, logs "woken", and watching goes on; at 0, the next call
  // ends Run without a line.
  int wakesBeforeEnd = 0;  // woken() calls that go on watching

 private:
  void Log(const std::string& what) {
    log.push_back(std::to_string(world_.clockMs) + " " + what);
  }
  // A failed read gives the reason "gone". Bytes that were read are whole only when they end in
  // '.', so "" and "v2" count as cut short. The reason is set even when the file is whole, where
  // the watcher does not use it.
  static bool Check(void* self, int read_error, const std::string& bytes,
                    std::string* reason) {
    auto* recorder = static_cast<Recorder*>(self);
    if (read_error != 0) {
      recorder->Log("check error " + std::to_string(read_error));
      *reason = "gone";
      return false;
    }
    recorder->Log("check " + bytes);
    *reason = "cut short";
    return !bytes.empty() && bytes.back() == '.';
  }
  static void Waiting(void* self) {
    static_cast<Recorder*>(self)->Log("waiting");
  }
  static void Damaged(void* self, const std::string& reason) {
    static_cast<Recorder*>(self)->Log("damaged: " + reason);
  }
  static bool Woken(void* self) {
    auto* recorder = static_cast<Recorder*>(self);
    if (recorder->wakesBeforeEnd == 0) return true;
    --recorder->wakesBeforeEnd;
    recorder->Log("woken");
    return false;
  }

  const MemoryWorld& world_;
};

// Built from ENOENT so that the expected lines do not depend on that number's value on the
// platform.
const std::string kEnoent = "check error " + std::to_string(ENOENT);

// sheetAtStart puts "v1." at the path before Start; timeline schedules the world's events and may
// set the recorder; expected is the whole log.
struct Scenario {
  const char* name;
  bool sheetAtStart;
  std::function<void(MemoryWorld&, FileWatcher&, Recorder&)> timeline;
  std::vector<std::string> expected;
};

TEST(FileWatcher, ChecksTheSettledFileAndWaitsForAWholeOne) {
  const Scenario kScenarios[] = {
      {"the start alone",
       true,
       [](MemoryWorld&, FileWatcher&, Recorder&) {},
       {"0 check v1."}},
      {"a burst of saves is checked once, on the last",
       true,
       [](MemoryWorld& w, FileWatcher&, Recorder&) {
         // Each save moves the check to 30 ms after it, from 130 to 150, so only v4. is read.
         w.At(100, [&w] { w.Save(kSheet, "v2."); });
         w.At(110, [&w] { w.Save(kSheet, "v3."); });
         w.At(120, [&w] { w.Save(kSheet, "v4."); });
       },
       {"0 check v1.", "150 check v4."}},
      {"a burst of 20 writes ends on the last",
       true,
       [](MemoryWorld& w, FileWatcher&, Recorder&) {
         // The last of the 20 saves, 10 ms apart, lands at 290, so the check falls at 320, well
         // inside the one-second cap from 100.
         for (int i = 0; i < 20; ++i) {
           w.At(100 + 10 * i,
                [&w, i] { w.Save(kSheet, "w" + std::to_string(i) + "."); });
         }
       },
       {"0 check v1.", "320 check w19."}},
      {"a partial write and then the rest: no damage shown",
       true,
       [](MemoryWorld& w, FileWatcher&, Recorder&) {
         // The check at 130 finds v2 cut short and, since the last check was whole, logs waiting.
         // The save at 400 drops the damage due at 1130 and is checked at 430.
         w.At(100, [&w] { w.Save(kSheet, "v2"); });
         w.At(400, [&w] { w.Save(kSheet, "v2."); });
       },
       {"0 check v1.", "130 check v2", "130 waiting", "430 check v2."}},
      {"a file that stays cut short is damaged until it is whole",
       true,
       [](MemoryWorld& w, FileWatcher&, Recorder&) {
         // At 1130, v2 has stayed cut short for a second, so it is damaged. The check at 2030 logs
         // no waiting, because damage is already shown, and the damage comes again at 3030.
         w.At(100, [&w] { w.Save(kSheet, "v2"); });
         w.At(2000, [&w] { w.Save(kSheet, "v3"); });
         w.At(4000, [&w] { w.Save(kSheet, "v4."); });
       },
       {"0 check v1.", "130 check v2", "130 waiting", "1130 check v2",
        "1130 damaged: cut short", "2030 check v3", "3030 check v3",
        "3030 damaged: cut short", "4030 check v4."}},
      {"written under another name and renamed over",
       true,
       [](MemoryWorld& w, FileWatcher&, Recorder&) {
         // Saves to the .tmp name are not changes to the path; the rename at 200 is, so the one
         // check, at 230, reads v2.
         w.At(100, [&w] { w.Save("art/sheet.png.tmp", "v2"); });
         w.At(150, [&w] { w.Save("art/sheet.png.tmp", "v2."); });
         w.At(200, [&w] { w.Rename("art/sheet.png.tmp", kSheet); });
       },
       {"0 check v1.", "230 check v2."}},
      {"deleted and written anew",
       true,
       [](MemoryWorld& w, FileWatcher&, Recorder&) {
         // The empty save at 170 is never checked: the save at 180 moves the check to 210, and the
         // damage due at 1130 is dropped.
         w.At(100, [&w] { w.Delete(kSheet); });
         w.At(170, [&w] { w.Save(kSheet, ""); });
         w.At(180, [&w] { w.Save(kSheet, "v2."); });
       },
       {"0 check v1.", "130 " + kEnoent, "130 waiting", "210 check v2."}},
      {"deleted for good",
       true,
       [](MemoryWorld& w, FileWatcher&, Recorder&) {
         w.At(100, [&w] { w.Delete(kSheet); });
       },
       {"0 check v1.", "130 " + kEnoent, "130 waiting", "1130 " + kEnoent,
        "1130 damaged: gone"}},
      {"missing at the start, then saved",
       false,
       [](MemoryWorld& w, FileWatcher&, Recorder&) {
         // The first check, at 0, fails while nothing is shown yet, so waiting comes at once and
         // damage at 1000.
         w.At(5000, [&w] { w.Save(kSheet, "v1."); });
       },
       {"0 " + kEnoent, "0 waiting", "1000 " + kEnoent, "1000 damaged: gone",
        "5030 check v1."}},
      {"touched",
       true,
       [](MemoryWorld& w, FileWatcher&, Recorder&) {
         // A change with the same bytes still gives a check, which reads v1. again.
         w.At(100, [&w] { w.Touch(kSheet); });
       },
       {"0 check v1.", "130 check v1."}},
      {"other files of the folder",
       true,
       [](MemoryWorld& w, FileWatcher&, Recorder&) {
         // Neither a sibling in art/ nor a file of the same name elsewhere is the watched path.
         w.At(100, [&w] { w.Save("art/other.png", "x"); });
         w.At(200, [&w] { w.Save("sheet.png", "x"); });
       },
       {"0 check v1."}},
      {"writes that never settle are checked each second",
       true,
       [](MemoryWorld& w, FileWatcher&, Recorder&) {
         // Saves every 20 ms from 100 to 2500 never leave 30 ms of quiet, so each burst is checked
         // 1000 ms after it began. The first is checked at 1100 (save 50); the next burst starts
         // at 1120 and is checked at 2120 (save 101); the last save, at 2500, settles at 2530.
         for (int i = 0; i <= 120; ++i) {
           w.At(100 + 20 * i,
                [&w, i] { w.Save(kSheet, "w" + std::to_string(i) + "."); });
         }
       },
       {"0 check v1.", "1100 check w50.", "2120 check w101.",
        "2530 check w120."}},
      {"a wake that goes on keeps the check that was due",
       true,
       [](MemoryWorld& w, FileWatcher& watcher, Recorder& recorder) {
         // The wake at 500 falls between the save at 490 and its check at 520. woken() says to go
         // on, and Run keeps that check due.
         recorder.wakesBeforeEnd = 1;
         w.At(490, [&w] { w.Save(kSheet, "v2."); });
         w.At(500, [&watcher] { watcher.Wake(); });
       },
       {"0 check v1.", "500 woken", "520 check v2."}},
  };
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    MemoryWorld world;
    if (s.sheetAtStart) world.AddFile(kSheet, "v1.");
    Recorder recorder(world);
    {
      // Kept in its own block so that the destructor ends the watch before OpenWatches is counted.
      FileWatcher watcher(world.world(), kSheet);
      ASSERT_EQ(watcher.Start(), 0);
      // The timeline runs before Run and only schedules events for the run's clock, or sets the
      // recorder.
      s.timeline(world, watcher, recorder);
      EXPECT_EQ(watcher.Run(recorder.Actions()), 0);
    }
    EXPECT_EQ(recorder.log, s.expected);
    EXPECT_EQ(world.OpenWatches(), 0);
  }
}

}  // namespace
}  // namespace watch
