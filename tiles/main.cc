// Cellhew: tile sheet PNG in, include file of db lines out.
#include "common/drop_window.h"
#include "common/platform.h"
#include "common/run.h"
#include "tiles/cellhew.h"

int main(int argc, char** argv) {
  common::InstallStopSignals();
  common::Console console(common::ConsoleInput(), common::ConsoleOutput(),
                          common::ConsoleClosesWithProgram());
  return common::RunProgram(tiles::Cellhew(),
                            common::ProgramParameters(argc, argv), console,
                            common::ShowDropWindow, common::SystemWorld());
}
