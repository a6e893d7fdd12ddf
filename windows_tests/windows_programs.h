// The programs the Windows tests start: each .exe under wine, from the
// folder WINDOWS_PROGRAMS names, and its Linux twin of this build, run the
// same way on the same files.
#ifndef WINDOWS_TESTS_WINDOWS_PROGRAMS_H_
#define WINDOWS_TESTS_WINDOWS_PROGRAMS_H_

#include <string>
#include <vector>

#include "testing/test_util.h"

namespace windows_tests {

struct Twins {
  const char* name;  // "cellhew", "glyphwright", "sheetcheck"
  const char* linux;
  std::string windows;  // the .exe
};

const Twins& Cellhew();
const Twins& Glyphwright();
const Twins& Sheetcheck();

// The arguments of wine that start program with args.
std::vector<std::string> UnderWine(const std::string& program,
                                   const std::vector<std::string>& args);

// Runs the .exe under wine in cwd and waits for it; a run wine could not
// start is started once more (wine.h).
testing_util::ProcessResult RunWindows(const std::string& program,
                                       const std::vector<std::string>& args,
                                       const std::string& stdin_text = "",
                                       const std::string& cwd = "");

// A Windows program's console text with its CR LF line ends made LF, for
// comparing with Linux; every LF must have come with its CR.
std::string ConsoleText(const std::string& windows_out);

// A 32 x 16 tile sheet whose cell at row 1, column 2 has three colours.
std::string BrokenTileSheet();

// The Windows name wine gives the Unix path: Z: and backslashes.
std::string WindowsPath(const std::string& unix_path);

}  // namespace windows_tests

#endif  // WINDOWS_TESTS_WINDOWS_PROGRAMS_H_
