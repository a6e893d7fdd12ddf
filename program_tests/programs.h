// The programs the tests start: the built ones, or the copies that
// CELLHEW_PROGRAM, GLYPHWRIGHT_PROGRAM and SHEETCHECK_PROGRAM name in the
// environment.
#ifndef PROGRAM_TESTS_PROGRAMS_H_
#define PROGRAM_TESTS_PROGRAMS_H_

namespace program_tests {

const char* CellhewPath();
const char* GlyphwrightPath();
const char* SheetcheckPath();

}  // namespace program_tests

#endif  // PROGRAM_TESTS_PROGRAMS_H_
