// The run sequence both programs share: options in, set name and output
// path derived, image loaded, output file created with its header, the
// program's converter run, everything closed in a fixed order.
#ifndef COMMON_RUN_H_
#define COMMON_RUN_H_

#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/drop_front.h"
#include "common/image.h"
#include "common/output_file.h"
#include "common/run_options.h"
#include "common/status.h"
#include "common/world.h"

namespace common {

// The record of one run. Owned by the run sequence; the converter borrows
// it for the conversion and opens or closes none of its parts.
struct RunContext {
  std::string inputPath;
  RunOptions options;
  std::string setName;
  std::string outputPath;
  Image image;
  OutputFile* output;  // header lines written
  Console* console;
};

// A converter returns kOk after its last line, or the status of the error
// it reported on the console (after waiting for Enter), which stops the run.
using Converter = Status (*)(RunContext& context);

// What a program hands the run sequence: its own data and its converter.
struct Program {
  const char* outputExtension;  // appended to the input path
  const char* headerPrefix;     // begins the first header line
  DropPage dropPage;            // the window of drop mode
  Converter convert;
};

// The set name: the path without its last four characters, then without
// everything up to its last "\" or "/".
std::string SetNameFor(std::string_view input_path);

// Runs one conversion in the world and returns the exit status. parameters
// are those after the program's own path; none means drop mode, in which
// drop_front shows the program's drop page. A failed run after a drop, or
// any failed run on a console that closes with the run, ends with a wait
// for Enter after its last line (unless that line already had one).
int RunProgram(const Program& program,
               const std::vector<std::string>& parameters, Console& console,
               DropFront drop_front, const World& world);

}  // namespace common

#endif  // COMMON_RUN_H_
