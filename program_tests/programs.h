// The programs the tests start: the built ones, or the copies that
// CELLHEW_PROGRAM, GLYPHWRIGHT_PROGRAM and SHEETCHECK_PROGRAM name in the
// environment.
#ifndef PROGRAM_TESTS_PROGRAMS_H_
#define PROGRAM_TESTS_PROGRAMS_H_

#include <string>
#include <vector>

namespace program_tests {

const char* CellhewPath();
const char* GlyphwrightPath();
const char* SheetcheckPath();

// The arguments of /usr/bin/env that start program (and its own arguments)
// with a window. A sanitized program is told to pass over the font
// library's leaks at exit.
std::vector<std::string> WindowRun(const std::string& program,
                                   const std::vector<std::string>& args = {});

}  // namespace program_tests

#endif  // PROGRAM_TESTS_PROGRAMS_H_
