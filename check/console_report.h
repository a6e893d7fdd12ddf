// The report as console lines for a person: one line per finding or group
// of findings, colours as #RRGGBB, places as pixel x, y and as cell row,
// column; the summary line with the numbers of errors and warnings last.
#ifndef CHECK_CONSOLE_REPORT_H_
#define CHECK_CONSOLE_REPORT_H_

#include <ostream>
#include <string>
#include <string_view>

#include "check/report.h"
#include "common/image.h"

namespace check {

// Runs of sprite pixels of no class listed one a line before the rest are
// summed up in one line.
constexpr int kListedRuns = 100;

// Writes every finding and the summary line. The image is the checked one;
// runs of pixels of no class read their colours from it.
void WriteConsoleReport(const Report& report, const common::Image& image,
                        std::string_view sheet_path, std::ostream& out);

// "#RRGGBB", as paint programs show a colour.
std::string RgbText(common::Colour colour);

}  // namespace check

#endif  // CHECK_CONSOLE_REPORT_H_
