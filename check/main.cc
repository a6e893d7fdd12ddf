// sheetcheck: lists and draws every problem of a tile or sprite sheet before
// it is converted.
#include "check/run_check.h"
#include "common/platform.h"

int main(int argc, char** argv) {
  return check::RunSheetcheck(common::ProgramParameters(argc, argv),
                              common::SystemWorld(), common::ConsoleOutput(),
                              common::ConsoleError());
}
