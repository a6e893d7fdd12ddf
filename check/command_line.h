// The checker's command line:
//   sheetcheck tiles SHEET.png [flags] [--fix OUT.png] [--picture OUT.png]
//              [--json]
//   sheetcheck sprites SHEET.png [flags] [--fix OUT.png] [--picture OUT.png]
//              [--json]
//   sheetcheck tiles|sprites SHEET.png [flags] --watch [--convert]
//              [--verbose]
//   sheetcheck --help | --version
// where flags are the converters' five, in any case.
#ifndef CHECK_COMMAND_LINE_H_
#define CHECK_COMMAND_LINE_H_

#include <ostream>
#include <string>
#include <vector>

#include "check/report.h"
#include "common/run_options.h"

namespace check {

struct CheckRequest {
  SheetKind kind = SheetKind::kTiles;
  std::string sheet;
  common::RunOptions options;  // tile sheets accept them and ignore them
  std::string picture;         // empty: no picture
  std::string fix;             // the repaired sheet's path; empty: no repair
  bool json = false;
  std::vector<std::string> flags;  // as given, for the converter
  bool watch = false;    // check after every save, in a window if possible
  bool convert = false;  // with watch: convert every save without errors
  bool verbose = false;  // with watch: the whole report of every save
};

enum class ParseOutcome {
  kCheck,           // *request is filled
  kShown,           // --help or --version was written to out
  kWrongParameter,  // a message went to err
};

// Parses the parameters after the program's own path.
ParseOutcome ParseCheckParameters(const std::vector<std::string>& parameters,
                                  CheckRequest* request, std::ostream& out,
                                  std::ostream& err);

}  // namespace check

#endif  // CHECK_COMMAND_LINE_H_
