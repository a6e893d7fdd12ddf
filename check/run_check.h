// The checker's run: parameters in, sheet loaded, checked with the
// converters' own functions, the findings written to the console or as
// JSON, the picture drawn on request; the exit status out.
#ifndef CHECK_RUN_CHECK_H_
#define CHECK_RUN_CHECK_H_

#include <ostream>
#include <string>
#include <vector>

#include "check/checked_sheet.h"
#include "check/command_line.h"
#include "common/status.h"
#include "common/world.h"

namespace check {

// Runs one check of the parameters after the program's own path, reading
// the sheet from the world and writing the repaired sheet and the picture
// to it ("-" for either: to its standard output, the report then on err),
// and returns the exit status of its outcome (ExitStatusFor): 0 when the
// sheet has no error (warnings alone), 1 when it has errors, cannot be
// loaded or its picture cannot be written, 2 for a wrong parameter. With
// --fix, 0 when the repaired sheet was written, errors or not, and 1 when it
// was not (a sheet that cannot be loaded or whose image data is damaged
// among the reasons) or the picture was not. A path of either file where
// something lies that is no regular file is refused before the sheet is
// read. Console lines and the JSON document go to out; with --json, lines
// for a person (an image that cannot be loaded, a file not written) go to
// err. Nothing waits for input.
int RunSheetcheck(const std::vector<std::string>& parameters,
                  const common::World& world, std::ostream& out,
                  std::ostream& err);

// The same for a parsed request: kOk; kSheetErrors for a sheet with errors
// (damaged image data among them) unless it was repaired; kLoadFailed;
// kCreateFailed or kWriteFailed for a repaired sheet or a picture that was
// not written; kDamagedData for a repair refused for damaged image data.
common::Status RunCheck(const CheckRequest& request, const common::World& world,
                        std::ostream& out, std::ostream& err);

// Checks the sheet's image as the request's kind into its report; with
// cells, a tile sheet's cells are also encoded into its tables, which its
// picture is drawn from.
void CheckSheet(const CheckRequest& request, bool cells, CheckedSheet* sheet);

}  // namespace check

#endif  // CHECK_RUN_CHECK_H_
