/*
 * Runs sheetcheck's own drop window. It hands a table of texts and labelled boxes, plus callbacks,
 * to a window entry that the platform layer finds. The callbacks share a Caller (the request and
 * the error stream) through a void pointer. A drop fills the CheckRequest from the path and the
 * ticked boxes, and that request then goes to RunWatch. When the window cannot be found or shown,
 * a line names the command line to use instead.
 */
#include "check/drop_mode.h"

#include <cstdlib>
#include <iterator>

#include "check/command_line.h"
#include "check/sheet_names.h"
#include "check/watch_run.h"
#include "common/platform.h"
#include "common/run_options.h"
#include "common/window_link.h"

namespace check {

namespace {

using common::RunOptions;

// Each flag's text sits at the same y as its box in kBoxes (70 to 150), and the kind's text sits
// at y 50 beside the Tiles and Sprites boxes.
constexpr DropWindowText kTexts[] = {
    {60, 10, "sheetcheck"},
    {10, 25, "sees a sheet as the machine will, live"},
    {10, 50, "kind of sheet"},
    {10, 70, "flags: /high add sprite height to output"},
    {10, 90, "flags: /length add sprite length to output"},
    {10, 110, "flags: /cutup  trims the empty top edge"},
    {10, 130, "flags: /cutright trims the empty right edge"},
    {10, 150, "flags: /andor make classic masked pairs"},
    {90, 180, "drop a sheet here"},
};

// The kind's two boxes first, then one a flag, on the row of its line.
constexpr DropWindowBox kBoxes[] = {
    {200, 50, 80, 20, "Tiles"},   {300, 50, 80, 20, "Sprites"},
    {300, 70, 80, 20, "Height"},  {300, 90, 80, 20, "Length"},
    {300, 110, 80, 20, "Cut Up"}, {300, 130, 80, 20, "Cut Right"},
    {300, 150, 80, 20, "And Or"},
};
// The ticked array passed to OnDropped is indexed like kBoxes, so index 1 is the "Sprites" box.
constexpr size_t kSpritesBox = 1;
// kFlags[i] belongs to kBoxes[kFirstFlagBox + i], so the two tables must list the flags in the
// same order.
constexpr size_t kFirstFlagBox = 2;

// A flag both sets its RunOptions member through the member pointer and records its command-line
// text.
struct Flag {
  bool RunOptions::*option;
  const char* text;  // as the converter's command line takes it
};
constexpr Flag kFlags[] = {{&RunOptions::high, "/HIGH"},
                           {&RunOptions::length, "/LENGTH"},
                           {&RunOptions::cutUp, "/CUTUP"},
                           {&RunOptions::cutRight, "/CUTRIGHT"},
                           {&RunOptions::andOr, "/ANDOR"}};
// 5 flags + 2 kind boxes = 7 boxes.
static_assert(std::size(kFlags) + kFirstFlagBox == std::size(kBoxes),
              "a box for each flag");

constexpr char kCommandLine[] =
    "sheetcheck tiles|sprites SHEET.png [flags] --watch";

// Lives on RunDropMode's stack for the whole window call. The callbacks reach it only through
// their context pointer.
struct Caller {
  CheckRequest* request;
  std::ostream* err;
};

// For example, ticking "Cut Right" (box 5 = kFirstFlagBox + 3) sets options.cutRight and appends
// "/CUTRIGHT". DroppedAsSprites chooses the kind from the path together with the Sprites box.
void OnDropped(void* context, const char* path, const unsigned char* ticked) {
  CheckRequest* request = static_cast<Caller*>(context)->request;
  request->sheet = path;
  request->kind = DroppedAsSprites(path, ticked[kSpritesBox] != 0)
                      ? SheetKind::kSprites
                      : SheetKind::kTiles;
  for (size_t i = 0; i < std::size(kFlags); ++i) {
    if (ticked[kFirstFlagBox + i] == 0) continue;
    request->options.*kFlags[i].option = true;
    request->flags.push_back(kFlags[i].text);
  }
}

// Calls common::RestoreConsole before writing the reason and the command line to the Caller's
// error stream.
void OnCannotShow(void* context, const char* reason) {
  common::RestoreConsole();
  *static_cast<Caller*>(context)->err
      << "Drop window could not be shown (" << reason
      << "); use the command line instead: " << kCommandLine << std::endl;
}

// Gives up from inside the window code: writes the same message, then ends the process with the
// kWindowFailed exit status instead of returning.
[[noreturn]] void OnAbandon(void* context, const char* reason) {
  OnCannotShow(context, reason);
  std::exit(common::ExitStatusFor(common::Status::kWindowFailed));
}

}  // namespace

common::Status RunDropMode(const common::World& world, std::ostream& out,
                           std::ostream& err) {
  CheckRequest request;
  // A dropped sheet always opens in the watch window.
  request.watch = true;
  Caller caller{&request, &err};
  std::string reason;
  // When no entry is found it returns nullptr and fills reason, which then goes into the message.
  DropWindowEntry entry = common::FindDropWindowEntry(&reason);
  if (entry == nullptr) {
    OnCannotShow(&caller, reason.c_str());
    return common::Status::kWindowFailed;
  }
  const DropWindowRequest drop{
      kTexts,  std::size(kTexts), kBoxes,       std::size(kBoxes),
      &caller, OnDropped,         OnCannotShow, OnAbandon};
  // Started from a desktop, no empty console stands behind the windows.
  common::ReleaseSoleConsole();
  // Any result other than a drop or a close maps to kWindowFailed.
  switch (entry(&drop)) {
    case kDropWindowDropped:
      return RunWatch(request, world, out, err);
    case kDropWindowClosed:
      return common::Status::kWindowClosed;
    default:
      return common::Status::kWindowFailed;
  }
}

}  // namespace check
