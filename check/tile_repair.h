// The repair of a tile sheet: every cell of more than two colours brought
// down to the two of its own colours (or one) that show it on the screen
// with least difference; every other pixel kept as it is.
#ifndef CHECK_TILE_REPAIR_H_
#define CHECK_TILE_REPAIR_H_

#include <cstdint>
#include <utility>
#include <vector>

#include "check/colour_distance.h"
#include "check/report.h"
#include "common/image.h"
#include "tiles/cell_analysis.h"
#include "tiles/colour_tally.h"

namespace check {

// The colours of a cell kept by its repair, as places in its tally: first <
// second, or first == second when one colour alone is kept.
struct KeptPair {
  int first;
  int second;
  // What the repaired cell changes, summed over its pixels in units of
  // Distance: on the screen (each pixel's screen colour in the repaired
  // cell against the screen colour of its own colour bits at its own
  // brightness) and in the file (its colour against the one it becomes).
  double screen;
  double error;
};

// The search for the colours to keep. What the screen shows decides: the
// kept colours set the cell's bright bit, each pixel becomes the kept colour
// whose screen colour is nearer its own, and the pair whose repaired cell
// shows least screen difference is kept. It works on the cell's distinct
// colours with their pixel counts; the distances in the file (a table of
// weighted distances, every kept colour to every colour) are worked out
// only for the pairs that tie on the screen. Allocates once, at
// construction.
class PairSearch {
 public:
  PairSearch();

  // Of all pairs of the cell's colours and all single ones (n, at least two,
  // with their pixel counts, in order of first appearance: a tally's
  // entries, or a finding's colours), one of least screen difference; of
  // those, one of least change in the file; of those, the one whose first
  // colour comes first, then whose second does (a single colour before the
  // pairs it starts).
  KeptPair Find(const tiles::ColourCount* colours, int n);
  KeptPair Find(const tiles::ColourTally& colours) {
    return Find(colours.begin(), static_cast<int>(colours.size()));
  }

  // After Find: which of the pair the tally's colour k becomes (0 the first,
  // 1 the second): the one of nearer screen colour, of two as near the one
  // nearer in the file, of two as near again the first. And its distance in
  // the file to it.
  int Target(int k) const;
  double Moved(int k) const;

 private:
  static constexpr int kStride = tiles::kCellPixels;
  // The 8 colour fields at the plain level, then at the bright one.
  static constexpr int kScreenColours = 16;

  // Row j, Weighted(j, k) for the colours k: the pixels of colour k times
  // its distance in the file to colour j. Worked out on first use.
  const double* Row(int j);
  double Weighted(int j, int k) const {
    return weighted_[static_cast<size_t>(j) * kStride + k];
  }
  // Row s, for the screen colour s: the pixels of colour k times the
  // distance of their own screen colour to s. Worked out on first use.
  const double* ScreenRow(int s);
  // The screen difference of a cell whose pixels show as screen colour a or
  // b, whichever is nearer.
  double ScreenDifference(int a, int b);
  // The screen colours of the kept colours i and j in the cell they make.
  void ScreenColoursOf(int i, int j, int* a, int* b) const;
  // The change in the file of every pixel made i or j by Target's rule.
  double FileChange(int i, int j);

  LabCache labs_;
  int padded_ = 0;
  std::vector<double> weighted_;
  bool rowDone_[kStride];
  std::vector<double> screenRows_;
  bool screenRowDone_[kScreenColours];
  // Screen differences of screen colour pairs met in this cell.
  double difference_[kScreenColours][kScreenColours];
  bool differenceDone_[kScreenColours][kScreenColours];
  // Each colour's L*, a* and b* apart, its pixel count, its colour bits and
  // brightness, and its own screen colour (bits, + 8 when bright).
  double l_[kStride];
  double a_[kStride];
  double b_[kStride];
  double pixels_[kStride];
  uint8_t bits_[kStride];
  bool bright_[kStride];
  int own_[kStride];
  // Pixels per own screen colour.
  double ownPixels_[kScreenColours];
  // The pairs of least screen difference, as places in the tally.
  std::vector<std::pair<uint8_t, uint8_t>> tied_;
  KeptPair pair_ = {0, 1, 0, 0};
  int pairScreen_[2] = {0, 0};
};

// Repairs every cell of more than two colours that the check of the sheet
// found (the kColours errors of CheckTiles, with all their colours) into
// *repaired, a copy of the sheet (open for pixel reading), and adds a
// Repair for each to *repairs, in the order of the errors.
void RepairTiles(const common::Image& sheet, const Report& checked,
                 common::Image* repaired, std::vector<Repair>* repairs);

}  // namespace check

#endif  // CHECK_TILE_REPAIR_H_
