// sheetcheck: lists and draws every problem of a tile or sprite sheet before
// it is converted.
#include <iostream>

#include "check/run_check.h"
#include "common/command_line.h"
#include "common/platform.h"

int main(int argc, char** argv) {
  return check::RunSheetcheck(common::ArgvParameters(argc, argv),
                              common::SystemWorld(), std::cout, std::cerr);
}
