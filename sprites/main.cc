// Glyphwright: sprite sheet PNG in, assembler source of mask and graphic
// byte pairs out.
#include <iostream>

#include "common/command_line.h"
#include "common/drop_window.h"
#include "common/platform.h"
#include "common/run.h"
#include "sprites/glyphwright.h"

int main(int argc, char** argv) {
  common::InstallStopSignals();
  common::Console console(std::cin, std::cout);
  return common::RunProgram(sprites::Glyphwright(),
                            common::ArgvParameters(argc, argv), console,
                            common::ShowDropWindow, common::SystemWorld());
}
