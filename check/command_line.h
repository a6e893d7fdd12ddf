// The checker's command line:
//   sheetcheck tiles SHEET.png [flags] [--fix OUT.png] [--picture OUT.png]
//              [--json]
//   sheetcheck sprites SHEET.png [flags] [--fix OUT.png] [--picture OUT.png]
//              [--json]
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
