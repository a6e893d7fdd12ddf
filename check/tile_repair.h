// The repair of a tile sheet: every cell of more than two colours brought
// down to the two of its own colours (or one) that show it on the screen
// with least difference; every other pixel kept as it is.
#ifndef CHECK_TILE_REPAIR_H_
#define CHECK_TILE_REPAIR_H_

#include <vector>

#include "check/colour_distance.h"
#include "check/report.h"
#include "common/image.h"
#include "tiles/cell_analysis.h"
#include "tiles/colour_tally.h"

namespace check {

// The screen's colours: the 8 colour fields at the plain level, then at the
// bright one.
constexpr int kScreenColours = 16;

// The colours of a cell kept by its repair, as places in its tally: first <
// second, or first == second when one colour alone is kept.
struct KeptPair {
  int first;
  int second;
  // How far the repaired cell shows from the cell on the screen, summed
  // over its pixels in units of Distance: each pixel's screen colour in the
  // repaired cell against the screen colour of its own colour bits at its
  // own brightness.
  double screen;
};

// The search for the colours to keep. What the screen shows decides: the
// kept colours set the cell's bright bit, each pixel becomes the kept colour
// whose screen colour is nearer its own, and the pair whose repaired cell
// shows least screen difference is kept. Its screen difference depends only
// on the own screen colours of the two (their colour bits and brightness),
// of which a cell has few: the search tries those pairs first. The
// distances in the file (a table of weighted distances, every kept colour
// to every colour) are worked out only for the colours of the pairs that
// tie on the screen. Allocates once, at construction.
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

  // A pair to keep as the file judges it: its change, and its places.
  struct Candidate {
    double file;
    int first;
    int second;
  };
  static void Keep(const Candidate& candidate, Candidate* best);

  // Row j, Weighted(j, k) for the colours k: the pixels of colour k times
  // its distance in the file to colour j. Worked out on first use.
  const double* Row(int j);
  // The distance in the file of colours j and k.
  double DistanceOf(int j, int k) const;
  // The screen colours a pair of colours of own screen colours p and q
  // shows in the cell it makes.
  static void ScreenColoursOf(int p, int q, int* a, int* b);
  // Of the pairs of a colour of own screen colour p and one of q (p <= q;
  // single colours too when p == q), the best as the file judges it, into
  // *best when better.
  void BestOfScreenColours(int p, int q, Candidate* best);
  // The change in the file of every pixel made i or j by Target's rule,
  // where goes[0], goes[1] and goes[2] weigh each colour 1 when it goes to
  // i's screen colour, to j's, or is as near to both.
  double FileChange(int i, int j, const double (*goes)[kStride]);
  // The same for two colours of one screen colour: each pixel made the
  // nearer in the file.
  double NearerChange(int i, int j);

  LabCache labs_;
  // The distance of every screen colour to every other.
  const double (*screen_)[kScreenColours];
  int n_ = 0;
  int padded_ = 0;
  std::vector<double> weighted_;
  bool rowDone_[kStride];
  // Each colour's L*, a* and b* apart, its pixel count, and its own screen
  // colour (colour bits, + 8 when bright).
  double l_[kStride];
  double a_[kStride];
  double b_[kStride];
  double pixels_[kStride];
  int own_[kStride];
  // The cell's own screen colours in order of first appearance, with their
  // pixels and their colours (places in the tally, in order).
  int shown_ = 0;
  int screenColour_[kScreenColours];
  int shownAs_[kScreenColours];  // by screen colour: its place, or -1
  double shownPixels_[kScreenColours];
  int members_[kScreenColours][kStride];
  int memberCount_[kScreenColours];
  // The pairs of own screen colours of least screen difference.
  int tied_ = 0;
  int tiedFirst_[kScreenColours * (kScreenColours + 1) / 2];
  int tiedSecond_[kScreenColours * (kScreenColours + 1) / 2];
  KeptPair pair_ = {0, 1, 0};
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
