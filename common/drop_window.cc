#include "common/drop_window.h"

#include <cstdlib>
#include <vector>

#include "common/platform.h"
#include "common/window_link.h"

namespace common {
namespace {

// What the window's calls back reach: the run's console and the places the
// drop's outcome goes.
struct Caller {
  const DropPage* page;
  Console* console;
  std::string* inputPath;
  RunOptions* options;
};

void ReportCannotShow(const Caller& caller, const std::string& reason) {
  RestoreConsole();
  caller.console->Line(
      "Drop window could not be shown (" + reason +
      "); use the command line instead: " + caller.page->commandLine);
}

void OnDropped(void* context, const char* path, const unsigned char* ticked) {
  auto* caller = static_cast<Caller*>(context);
  *caller->inputPath = path;
  for (size_t i = 0; i < caller->page->boxCount; ++i) {
    if (ticked[i] != 0) caller->options->*caller->page->boxes[i].option = true;
  }
}

void OnCannotShow(void* context, const char* reason) {
  ReportCannotShow(*static_cast<Caller*>(context), reason);
}

// No output file is open while the window is up, so nothing is lost by
// ending here. A console that closes with the program keeps the reason
// until Enter, as after any failure.
void OnAbandon(void* context, const char* reason) {
  OnCannotShow(context, reason);
  static_cast<Caller*>(context)->console->HoldAfterFailure(false);
  std::exit(ExitStatusFor(Status::kWindowFailed));
}

}  // namespace

Status ShowDropWindow(const DropPage& page, Console& console,
                      std::string* input_path, RunOptions* options) {
  Caller caller{&page, &console, input_path, options};
  std::string reason;
  DropWindowEntry entry = FindDropWindowEntry(&reason);
  if (entry == nullptr) {
    ReportCannotShow(caller, reason);
    return Status::kWindowFailed;
  }
  std::vector<DropWindowBox> boxes;
  for (size_t i = 0; i < page.boxCount; ++i) boxes.push_back(page.boxes[i].box);
  DropWindowRequest request{page.texts,   page.textCount, boxes.data(),
                            boxes.size(), &caller,        OnDropped,
                            OnCannotShow, OnAbandon};
  ReleaseSoleConsole();
  switch (entry(&request)) {
    case kDropWindowDropped:
      RestoreConsole();
      return Status::kOk;
    case kDropWindowClosed:
      return Status::kWindowClosed;
    default:
      return Status::kWindowFailed;
  }
}

}  // namespace common
