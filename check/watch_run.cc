/*
 * Runs a watch on one sheet: a file watcher calls back after each save to check the sheet, print
 * its summary, run the converter when the check finds no errors and the box is ticked, and hand
 * the result to a picture window. LiveWatch joins two threads. The window's callbacks only set
 * atomic flags (repair, convert, stop) and wake the watcher. The watcher's thread does the
 * checking, repairing and showing. Opening the window starts the watcher's loop on a new thread,
 * and closing it stops and joins that thread; with no window, RunWatch runs the same loop on the
 * calling thread.
 */
#include "check/watch_run.h"

#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "check/run_check.h"
#include "check/sheet_names.h"
#include "check/sheet_view.h"
#include "common/platform.h"
#include "common/run.h"
#include "common/text_format.h"
#include "common/window_link.h"
#include "sprites/glyphwright.h"
#include "tiles/cellhew.h"
#include "watch/file_watcher.h"

namespace check {

namespace {

constexpr char kRepairLabel[] = "Repair (R)";
constexpr char kConvertLabel[] = "convert on every clean save";

// The last line of a text, without its line end.
std::string LastLine(const std::string& text) {
  // Trailing line ends are stripped first so a text ending in a line end gives its last written
  // line, not an empty one: "a\nb\n" gives "b"; an empty text gives "".
  std::string body = text;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) {
    body.pop_back();
  }
  const size_t end = body.rfind('\n');
  return end == std::string::npos ? body : body.substr(end + 1);
}

// One watch: the watcher's actions on its thread, the window's calls on
// the window's.
class LiveWatch {
 public:
  LiveWatch(const CheckRequest& request, const common::World& world,
            std::ostream& out)
      : request_(request),
        world_(world),
        out_(out),
        watcher_(world, request.sheet),
        convert_(request.convert) {}

  int Start() { return watcher_.Start(); }
  int Run() { return watcher_.Run(Actions()); }

  // Shows the window until it is closed: kOk, or kWindowFailed, with
  // *reason, when it cannot be shown.
  common::Status ShowWindow(std::string* reason);

 private:
  // The watcher takes plain function pointers and a void* context; each lambda casts the context
  // back to this LiveWatch, which must outlive the watcher's Run.
  watch::WatchActions Actions() {
    return {
        this,
        [](void* self, int error, const std::string& bytes, std::string* why) {
          return static_cast<LiveWatch*>(self)->Check(error, bytes, why);
        },
        [](void* self) { static_cast<LiveWatch*>(self)->Waiting(); },
        [](void* self, const std::string& why) {
          static_cast<LiveWatch*>(self)->Damaged(why);
        },
        [](void* self) { return static_cast<LiveWatch*>(self)->Woken(); }};
  }

  bool Check(int read_error, const std::string& bytes, std::string* reason);
  void Waiting() { Status("waiting for the sheet to be written"); }
  void Damaged(const std::string& reason) {
    out_ << reason << std::endl;
    Status(reason);
  }
  bool Woken();
  void Repair();
  // The converter's run on the sheet: the status line's text.
  std::string Convert();
  void Show();
  void Status(const std::string& text);

  // Window calls.
  void Opened(const PictureWindowControl* control);
  void Closing();

  const CheckRequest& request_;
  const common::World& world_;
  std::ostream& out_;
  watch::FileWatcher watcher_;
  std::atomic<bool> convert_;
  std::atomic<bool> repair_{false};
  std::atomic<bool> stop_{false};
  std::atomic<const PictureWindowControl*> control_{nullptr};
  std::thread thread_;

  // The last whole check and what the window was handed of it; the
  // watcher's thread alone touches them once the window is up.
  SheetView view_;
  std::vector<PictureWindowFrame> frames_;
  std::string status_;
};

bool LiveWatch::Check(int read_error, const std::string& bytes,
                      std::string* reason) {
  // On failure nothing is printed or shown here; false goes back to the watcher with *reason as
  // ViewSheet filled it.
  if (!ViewSheet(request_, read_error, bytes, &view_, reason)) return false;
  // Without verbose, only the report's last line goes out, with a line end added.
  out_ << (request_.verbose ? view_.report : LastLine(view_.report) + "\n");
  status_ = "checked";
  // The window's box may flip convert_ at any time; it is read once here, and conversion runs only
  // on a check of zero errors.
  if (convert_ && view_.errors == 0) status_ = Convert();
  // The summary line leaves once the window holds the new picture, so one
  // who waits for the line can look at the window.
  Show();
  out_.flush();
  return true;
}

std::string LiveWatch::Convert() {
  const bool tiles = request_.kind == SheetKind::kTiles;
  // Tile sheets go to Cellhew, every other kind to Glyphwright; the parameters are the sheet path,
  // then the request's own flags.
  const common::Program& program =
      tiles ? tiles::Cellhew() : sprites::Glyphwright();
  std::vector<std::string> parameters{request_.sheet};
  parameters.insert(parameters.end(), request_.flags.begin(),
                    request_.flags.end());
  // The converter gets empty input and its output is captured, so it neither waits on the terminal
  // nor writes to it; its lines reach out only when it fails.
  std::istringstream no_input;
  std::ostringstream lines;
  common::Console console(no_input, lines);
  const int status =
      common::RunProgram(program, parameters, console, nullptr, world_);
  if (status != 0) {
    out_ << lines.str();
    return "not converted: " + LastLine(lines.str());
  }
  const std::string said =
      "converted into " + request_.sheet + program.outputExtension;
  out_ << said << "\n";
  return said;
}

void LiveWatch::Show() {
  // frames_ points into view_.lines, so it is rebuilt from the current view_ each time, even
  // before a window exists, for ShowWindow's first picture to use.
  frames_.clear();
  for (size_t i = 0; i < view_.frames.size(); ++i) {
    const Rect& r = view_.frames[i];
    frames_.push_back({r.x, r.y, r.width, r.height, view_.lines[i].c_str()});
  }
  // control_ is null before Opened and after Closing; then the picture is only kept, not shown.
  const PictureWindowControl* control = control_;
  if (control == nullptr) return;
  const PictureWindowPicture picture{
      view_.picture.Row(0),   view_.picture.width(),
      view_.picture.height(), 3,
      view_.title.c_str(),    status_.c_str(),
      frames_.data(),         frames_.size()};
  control->show(control->window, &picture);
}

void LiveWatch::Status(const std::string& text) {
  const PictureWindowControl* control = control_;
  if (control != nullptr) control->status(control->window, text.c_str());
}

bool LiveWatch::Woken() {
  // True tells the watcher to stop; the exchange takes and clears the pending repair at once, so
  // two presses before one wake run a single repair.
  if (stop_) return true;
  if (repair_.exchange(false)) Repair();
  return false;
}

void LiveWatch::Repair() {
  // A repair is a plain check with fix set to the repaired path, its output and errors caught in
  // one stream so the status line can be picked from it.
  CheckRequest fix = request_;
  fix.fix = RepairedSheetPath(request_.sheet);
  std::ostringstream lines;
  RunCheck(fix, world_, lines, lines);
  out_ << lines.str() << std::flush;
  // "repaired 3 cells (40 pixels) into ball.fixed.png", or why not.
  std::istringstream read(lines.str());
  std::string line, said;
  // The last line starting "repaired " or holding "not written" wins; when there is none, the
  // output's last line is shown.
  while (std::getline(read, line)) {
    if (line.rfind("repaired ", 0) == 0 ||
        line.find("not written") != std::string::npos) {
      said = line;
    }
  }
  Status(said.empty() ? LastLine(lines.str()) : said);
}

void LiveWatch::Opened(const PictureWindowControl* control) {
  control_ = control;
  // The watcher's loop starts only once the window has given its control, so Show and Status on
  // that thread can reach it.
  thread_ = std::thread([this] { Run(); });
}

void LiveWatch::Closing() {
  // stop is set before the wake so Woken sees it and the loop ends; the join waits for that thread
  // before control_ is cleared.
  stop_ = true;
  watcher_.Wake();
  if (thread_.joinable()) thread_.join();
  control_ = nullptr;
}

common::Status LiveWatch::ShowWindow(std::string* reason) {
  PictureWindowEntry entry = common::FindPictureWindowEntry(reason);
  if (entry == nullptr) return common::Status::kWindowFailed;
  // The first picture: the sheet as it is now, or an empty one that waits.
  std::string bytes, why;
  // The first picture is built before the watcher's thread exists, so view_ and status_ are still
  // this thread's alone; an unreadable sheet gives a blank 256 by 192 canvas with the reason as
  // status.
  const int error = world_.readFile(world_.context, request_.sheet, &bytes);
  if (ViewSheet(request_, error, bytes, &view_, &why)) {
    status_ = "checked";
  } else {
    view_.picture = Canvas(256, 192, 0x303030);
    view_.title = FileNameOf(request_.sheet);
    status_ = why;
  }
  Show();
  const PictureWindowPicture first{
      view_.picture.Row(0),   view_.picture.width(),
      view_.picture.height(), 3,
      view_.title.c_str(),    status_.c_str(),
      frames_.data(),         frames_.size()};
  // Caller carries the watch and *reason to the callbacks, and lives in this frame through the
  // call to entry.
  struct Caller {
    LiveWatch* watch;
    std::string* reason;
  } caller{this, reason};
  const PictureWindowRequest request{
      &first,
      kRepairLabel,
      kConvertLabel,
      convert_ ? 1 : 0,
      &caller,
      [](void* c, const PictureWindowControl* control) {
        static_cast<Caller*>(c)->watch->Opened(control);
      },
      [](void* c) {
        // The repair key only sets a flag and wakes the watcher; the repair runs on the watcher's
        // thread, through Woken.
        LiveWatch* watch = static_cast<Caller*>(c)->watch;
        watch->repair_ = true;
        watch->watcher_.Wake();
      },
      [](void* c, int ticked) {
        static_cast<Caller*>(c)->watch->convert_ = ticked != 0;
      },
      [](void* c) { static_cast<Caller*>(c)->watch->Closing(); },
      [](void* c, const char* why) { *static_cast<Caller*>(c)->reason = why; },
      [](void*, const char* why) {
        // A failure of the window once shown ends the process at once with status 1, without
        // unwinding.
        common::ConsoleError() << "The window failed: " << why << std::endl;
        std::_Exit(1);
      }};
  // Any result but closed counts as a window failure, and RunWatch falls back to the terminal.
  return entry(&request) == kPictureWindowClosed
             ? common::Status::kOk
             : common::Status::kWindowFailed;
}

}  // namespace

common::Status RunWatch(const CheckRequest& request, const common::World& world,
                        std::ostream& out, std::ostream& err) {
  // Ctrl+C is how a watch in the terminal ends, and it ends well.
  common::StopSignalsEndWithSuccess();
  LiveWatch live(request, world, out);
  // A nonzero result is an error code for ErrorText; no window is tried then.
  const int error = live.Start();
  if (error != 0) {
    err << "Sheet cannot be watched: " << request.sheet << " ("
        << common::ErrorText(error) << ")\n";
    return common::Status::kLoadFailed;
  }
  std::string reason;
  if (live.ShowWindow(&reason) == common::Status::kOk) {
    return common::Status::kOk;
  }
  err << "Watching in the terminal, no window (" << reason
      << "); Ctrl+C ends.\n"
      << std::flush;
  // The terminal watch runs on this thread; its nonzero result is again an error code.
  const int failed = live.Run();
  if (failed == 0) return common::Status::kOk;
  err << "Sheet cannot be watched: " << request.sheet << " ("
      << common::ErrorText(failed) << ")\n";
  return common::Status::kLoadFailed;
}

}  // namespace check
