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
// colour to every colour, then every pair's error from two of its rows. Its
// table is allocated once, at construction, for the largest cell.
class PairSearch {
 public:
  PairSearch();

  // Of all pairs of the cell's colours (n, at least two, with their pixel
  // counts, in order of first appearance: a tally's entries, or a
  // finding's colours), one of least total error; of pairs of equal error,
  // the one whose first colour comes first, then whose second does.
  KeptPair Find(const tiles::ColourCount* colours, int n);
  KeptPair Find(const tiles::ColourTally& colours) {
    return Find(colours.begin(), static_cast<int>(colours.size()));
  }

  // After Find: which of the pair the tally's colour k becomes (0 the first,
  // 1 the second; a colour as near to both goes to the first), and its
  // distance to it.
  int Target(int k) const;
  double Moved(int k) const;

 private:
  // Row j, Weighted(j, k) for the colours k: the pixels of colour k times
  // its distance to colour j, the error of making them colour j.
  static constexpr int kStride = tiles::kCellPixels;
  double* Row(int j) { return &weighted_[static_cast<size_t>(j) * kStride]; }
  double Weighted(int j, int k) const {
    return weighted_[static_cast<size_t>(j) * kStride + k];
  }

  LabCache labs_;
  std::vector<double> weighted_;
  // Each colour's L*, a* and b* apart, and its pixel count, for vector code.
  double l_[kStride];
  double a_[kStride];
  double b_[kStride];
  double pixels_[kStride];
  KeptPair pair_ = {0, 1, 0};
};

// Repairs every cell of more than two colours that the check of the sheet
// found (the kColours errors of CheckTiles, with all their colours) into
// *repaired, a copy of the sheet (open for pixel reading), and adds a
// Repair for each to *repairs, in the order of the errors.
void RepairTiles(const common::Image& sheet, const Report& checked,
                 common::Image* repaired, std::vector<Repair>* repairs);

}  // namespace check

#endif  // CHECK_TILE_REPAIR_H_
