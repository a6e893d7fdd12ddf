// The report as one JSON document, for scripts and editors:
//   {"sheet": PATH, "kind": "tiles"|"sprites", "width": W, "height": H,
//    "errors": [...], "warnings": [...], "repairs": [...]}
// with one entry per cell or pixel in error, one per warning and, when a
// repaired sheet was written, one per repaired cell or pixel.
#ifndef CHECK_JSON_REPORT_H_
#define CHECK_JSON_REPORT_H_

#include <ostream>
#include <string_view>

#include "check/report.h"
#include "common/image.h"

namespace check {

// Writes the document and a line end. Entries are written one at a time,
// so that a sheet with millions of pixels in error needs no document in
// memory. A path that is no valid UTF-8 has each invalid byte replaced by
// U+FFFD. Runs of pixels of no class read their colours from the image;
// repaired sprite pixels what they became from the repaired image, which
// must be given when the report has a repaired sheet.
void WriteJsonReport(const Report& report, const common::Image& image,
                     std::string_view sheet_path, std::ostream& out,
                     const common::Image* repaired = nullptr);

}  // namespace check

#endif  // CHECK_JSON_REPORT_H_
