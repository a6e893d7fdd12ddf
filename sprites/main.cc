// Glyphwright: sprite sheet PNG in, assembler source of mask and graphic
// byte pairs out.
#include "common/drop_window.h"
#include "common/platform.h"
#include "common/run.h"
#include "sprites/glyphwright.h"

int main(int argc, char** argv) {
  common::InstallStopSignals();
  common::Console console(common::ConsoleInput(), common::ConsoleOutput(),
                          common::ConsoleClosesWithProgram());
  return common::RunProgram(sprites::Glyphwright(),
                            common::ProgramParameters(argc, argv), console,
                            common::ShowDropWindow, common::SystemWorld());
}
