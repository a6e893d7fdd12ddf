// Cellhew: tile sheet PNG in, include file of db lines out.
#include <iostream>

#include "common/command_line.h"
#include "common/drop_window.h"
#include "common/platform.h"
#include "common/run.h"
#include "tiles/cellhew.h"

int main(int argc, char** argv) {
  common::InstallStopSignals();
  common::Console console(std::cin, std::cout);
  return common::RunProgram(tiles::Cellhew(),
                            common::ArgvParameters(argc, argv), console,
                            common::ShowDropWindow, common::SystemWorld());
}
