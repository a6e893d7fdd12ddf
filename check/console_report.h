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

// Runs of sprite pixels of no class, and runs of repaired ones, listed one a
// line before the rest are summed up in one line.
constexpr int kListedRuns = 100;

// Writes every finding, the repairs of --fix and the summary line. The
// image is the checked one; runs of pixels of no class read their colours
// from it. Runs of repaired sprite pixels read what they became from the
// repaired image, which must be given when the report has a repaired sheet.
void WriteConsoleReport(const Report& report, const common::Image& image,
                        std::string_view sheet_path, std::ostream& out,
                        const common::Image* repaired = nullptr);

// The summary line, without its line end: "PATH: 1 error, 2 warnings",
// with what a repaired sheet adds to it.
std::string SummaryLine(const Report& report, std::string_view sheet_path);

// "#RRGGBB", as paint programs show a colour.
std::string RgbText(common::Colour colour);

// "1 cell", "2 cells": the number and the word that goes with it.
std::string Counted(long long n, const char* one, const char* many);

}  // namespace check

#endif  // CHECK_CONSOLE_REPORT_H_
