// sheetcheck: lists and draws every problem of a tile or sprite sheet before
// it is converted; without parameters, a drop window for the watch window.
#include <ios>
#include <string>
#include <vector>

#include "check/drop_mode.h"
#include "check/run_check.h"
#include "common/platform.h"

int main(int argc, char** argv) {
  // The console's lines go through the C++ streams alone: where those are
  // the standard ones, they need not wait on C's for each piece of a line,
  // which on a sheet of many findings is most of the time spent writing.
  std::ios::sync_with_stdio(false);
  // A write beyond the file size limit then fails with its reason instead
  // of ending the process.
  common::InstallStopSignals();
  const std::vector<std::string> parameters =
      common::ProgramParameters(argc, argv);
  if (parameters.empty()) {
    return common::ExitStatusFor(check::RunDropMode(common::SystemWorld(),
                                                    common::ConsoleOutput(),
                                                    common::ConsoleError()));
  }
  return check::RunSheetcheck(parameters, common::SystemWorld(),
                              common::ConsoleOutput(), common::ConsoleError());
}
