#include "program_tests/programs.h"

#include <cstdlib>
#include <string>

namespace program_tests {
namespace {

const char* ProgramPath(const char* variable, const char* built) {
  const char* named = std::getenv(variable);
  return named != nullptr && *named != '\0' ? named : built;
}

}  // namespace

const char* CellhewPath() {
  static const std::string path = ProgramPath("CELLHEW_PROGRAM", BUILT_CELLHEW);
  return path.c_str();
}

const char* GlyphwrightPath() {
  static const std::string path =
      ProgramPath("GLYPHWRIGHT_PROGRAM", BUILT_GLYPHWRIGHT);
  return path.c_str();
}

const char* SheetcheckPath() {
  static const std::string path =
      ProgramPath("SHEETCHECK_PROGRAM", BUILT_SHEETCHECK);
  return path.c_str();
}

}  // namespace program_tests
