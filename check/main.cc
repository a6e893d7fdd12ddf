// sheetcheck: lists and draws every problem of a tile or sprite sheet before
// it is converted.
#include <iostream>

#include "check/run_check.h"
#include "common/command_line.h"
#include "common/platform.h"

int main(int argc, char** argv) {
  // Every line goes through the C++ streams: they need not wait on C's for
  // each piece of a line, which on a sheet of many findings is most of the
  // time spent writing them.
  std::ios::sync_with_stdio(false);
  return check::RunSheetcheck(common::ArgvParameters(argc, argv),
                              common::SystemWorld(), std::cout, std::cerr);
}
