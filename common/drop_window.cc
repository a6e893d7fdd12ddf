#include "common/drop_window.h"

#include <cstdlib>
#include <vector>

#include "common/drop_window_entry.h"
#include "common/platform.h"

namespace common {
namespace {

// The module lies at module_path under the folder above the program's own:
// /usr/bin/cellhew finds /usr/lib/..., build/tiles/cellhew build/lib/....
std::string WindowModulePath(const std::string& program_path,
                             const std::string& module_path) {
  std::string folder = program_path.substr(0, program_path.rfind('/'));
  size_t slash = folder.rfind('/');
  return (slash == std::string::npos ? "" : folder.substr(0, slash)) + "/" +
         module_path;
}

// What the window's calls back reach: the run's console and the places the
// drop's outcome goes.
struct Caller {
  const DropPage* page;
  Console* console;
  std::string* inputPath;
  RunOptions* options;
};

void ReportCannotShow(const Caller& caller, const std::string& reason) {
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
// ending here.
void OnAbandon(void* context, const char* reason) {
  OnCannotShow(context, reason);
  std::exit(ExitStatusFor(Status::kWindowFailed));
}

// The module's entry, or nullptr with *reason saying why there is none.
DropWindowEntry LoadEntry(std::string* reason) {
  const std::string module_path = CONVERTERS_WINDOW_MODULE;
  if (module_path.empty()) {
    *reason = "built without the drop window";
    return nullptr;
  }
  std::string program_path;
  if (!OwnExecutablePath(&program_path)) {
    *reason = "the program cannot tell where it is installed";
    return nullptr;
  }
  return reinterpret_cast<DropWindowEntry>(
      LoadModuleSymbol(WindowModulePath(program_path, module_path),
                       kDropWindowEntryName, reason));
}

}  // namespace

Status ShowDropWindow(const DropPage& page, Console& console,
                      std::string* input_path, RunOptions* options) {
  Caller caller{&page, &console, input_path, options};
  std::string reason;
  DropWindowEntry entry = LoadEntry(&reason);
  if (entry == nullptr) {
    ReportCannotShow(caller, reason);
    return Status::kWindowFailed;
  }
  std::vector<DropWindowBox> boxes;
  for (size_t i = 0; i < page.boxCount; ++i) boxes.push_back(page.boxes[i].box);
  DropWindowRequest request{page.texts,   page.textCount, boxes.data(),
                            boxes.size(), &caller,        OnDropped,
                            OnCannotShow, OnAbandon};
  switch (entry(&request)) {
    case kDropWindowDropped:
      return Status::kOk;
    case kDropWindowClosed:
      return Status::kWindowClosed;
    default:
      return Status::kWindowFailed;
  }
}

}  // namespace common
