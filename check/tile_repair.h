// The repair of a tile sheet: every cell of more than two colours brought
// down to the two of its own colours that change it least, each of its
// pixels made the nearer of the two; every other pixel kept as it is.
#ifndef CHECK_TILE_REPAIR_H_
#define CHECK_TILE_REPAIR_H_

#include <vector>

#include "check/colour_distance.h"
#include "check/report.h"
#include "common/image.h"
#include "tiles/cell_analysis.h"
#include "tiles/colour_tally.h"

namespace check {

// Two colours of a cell, as places in its tally, first < second.
struct KeptPair {
  int first;
  int second;
  // The total error of keeping them: for every pixel, the distance
  // (Distance) to the nearer of the two, summed.
  double error;
};

// The exact search for the pair to keep. It works on the cell's distinct
// colours with their pixel counts: a table of weighted distances, every
// colour to every colour, then every pair's error from it. Its tables are
// allocated once, at construction, for the largest cell.
class PairSearch {
 public:
  PairSearch();

  // Of all pairs of the tally's colours (at least two), one of least total
  // error; of pairs of equal error, the one whose first colour comes first
  // in the tally, then whose second does.
  KeptPair Find(const tiles::ColourTally& colours);

  // After Find: which of the pair the tally's colour k becomes (0 the first,
  // 1 the second; a colour as near to both goes to the first), and its
  // distance to it.
  int Target(int k) const;
  double Moved(int k) const;

 private:
  // weighted_[k * kStride + j]: the pixels of colour k times its distance
  // to colour j. Rows are padded to whole blocks of the search.
  static constexpr int kStride = tiles::kCellPixels;
  double Weighted(int k, int j) const {
    return weighted_[static_cast<size_t>(k) * kStride + j];
  }

  LabCache labs_;
  std::vector<double> weighted_;
  std::vector<int> pixels_;  // each colour's pixel count
  KeptPair pair_ = {0, 1, 0};
};

// Repairs every cell of the sheet (open for pixel reading) that has more
// than two colours into *repaired, a copy of the sheet, and adds a Repair
// for each to *repairs, in the cell pass's order.
void RepairTiles(const common::Image& sheet, common::Image* repaired,
                 std::vector<Repair>* repairs);

}  // namespace check

#endif  // CHECK_TILE_REPAIR_H_
