// A sheet as the checker checked it: the image, what its check found and,
// for a tile sheet whose picture is drawn, its cells as the converter would
// store them. The sheet and its repaired copy are each checked once.
#ifndef CHECK_CHECKED_SHEET_H_
#define CHECK_CHECKED_SHEET_H_

#include <memory>

#include "check/report.h"
#include "common/image.h"
#include "tiles/cell_encoder.h"

namespace check {

struct CheckedSheet {
  common::Image image;
  Report report;
  std::unique_ptr<tiles::CellTables> tables;  // null: cells not encoded
};

}  // namespace check

#endif  // CHECK_CHECKED_SHEET_H_
