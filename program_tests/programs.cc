/*
 * Finds the programs that the tests start and builds the env arguments for runs that open a
 * window. Each path getter calls ProgramPath once, keeps the answer in a function-local static
 * string and returns its c_str, so later changes to the environment go unseen. WindowRun keeps any
 * LSAN_OPTIONS already set and adds the suppression file after a colon.
 */
#include "program_tests/programs.h"

#include <cstdlib>
#include <string>

namespace program_tests {
namespace {

const char* ProgramPath(const char* variable, const char* built) {
  const char* named = std::getenv(variable);
  // An unset variable and an empty one both fall back to the built path.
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

std::vector<std::string> WindowRun(const std::string& program,
                                   const std::vector<std::string>& args) {
  const char* options = std::getenv("LSAN_OPTIONS");
  std::string lsan = "LSAN_OPTIONS=";
  if (options != nullptr && *options != '\0') {
    lsan += std::string(options) + ":";
  }
  lsan += "suppressions=" SOURCE_DIR "/testing/lsan_suppressions.txt";
  std::vector<std::string> run = {lsan, program};
  run.insert(run.end(), args.begin(), args.end());
  return run;
}

}  // namespace program_tests
