/*
 * Works out reference repairs of one cell by brute force over its distinct colours in order of
 * first appearance, measuring distances in Lab through check::Distance. BestOnScreen judges each
 * candidate pair (a single colour included) by how the cell shows once it shares one bright bit,
 * and breaks ties by the change in the file. BestInFile tries only pairs of two colours and judges
 * them by the file alone, then scores its winner with ScreenDifference. ScreenDifference and
 * Collapsed both take the bright bit from the cell after: it is set when any pixel after is
 * bright.
 */
#include "check/screen_reference.h"

#include <algorithm>
#include <set>
#include <vector>

#include "check/colour_distance.h"
#include "tiles/attribute.h"

namespace check_test {

namespace {

using check::Distance;
using check::LabOf;
using tiles::kCellPixels;

// The colour a pixel would show if it had a cell to itself: its own colour bits at its own
// brightness.
Colour OwnScreenColour(Colour c) {
  return tiles::ScreenColour(tiles::ColourBits(c), tiles::IsBright(c));
}

// Keeps the order of first appearance, which is what "the pair met first" means in the tie-breaks
// below. The cell always has kCellPixels pixels, so the list has at least one colour.
std::vector<Colour> DistinctColours(const tiles::CellPixels& pixels) {
  std::vector<Colour> colours;
  for (Colour p : pixels) {
    bool met = false;
    for (Colour c : colours) met = met || c == p;
    if (!met) colours.push_back(p);
  }
  return colours;
}

// Compares screen difference first, then change in the file. It is strict, so a later pair that
// ties on both never replaces the earlier one.
bool Better(const CellRepair& a, const CellRepair& b) {
  return a.screen < b.screen || (a.screen == b.screen && a.file < b.file);
}

}  // namespace

CellRepair BestOnScreen(const tiles::CellPixels& pixels) {
  const std::vector<Colour> colours = DistinctColours(pixels);
  // Each pixel's Lab value and the Lab value of its own screen colour, worked out once so the pair
  // loops do not repeat them.
  check::Lab labs[kCellPixels];
  check::Lab own[kCellPixels];
  for (int p = 0; p < kCellPixels; ++p) {
    labs[p] = LabOf(pixels[p]);
    own[p] = LabOf(OwnScreenColour(pixels[p]));
  }
  CellRepair best;
  bool any = false;
  for (size_t i = 0; i < colours.size(); ++i) {
    // j starts at i, so each colour on its own is also tried, with first and second equal.
    for (size_t j = i; j < colours.size(); ++j) {
      const Colour a = colours[i];
      const Colour b = colours[j];
      // One bright bit per cell: if either kept colour is bright, both show bright.
      const bool bright = tiles::IsBright(a) || tiles::IsBright(b);
      const Colour screen_a = tiles::ScreenColour(tiles::ColourBits(a), bright);
      const Colour screen_b = tiles::ScreenColour(tiles::ColourBits(b), bright);
      CellRepair repair;
      repair.first = a;
      repair.second = b;
      const check::Lab shown_a = LabOf(screen_a);
      const check::Lab shown_b = LabOf(screen_b);
      const check::Lab lab_a = LabOf(a);
      const check::Lab lab_b = LabOf(b);
      for (int p = 0; p < kCellPixels; ++p) {
        const double to_a = Distance(own[p], shown_a);
        const double to_b = Distance(own[p], shown_b);
        const double file_a = Distance(labs[p], lab_a);
        const double file_b = Distance(labs[p], lab_b);
        // The nearer screen colour wins. When a and b are as near on screen, the one nearer in the
        // file wins, and a wins a full tie. With i == j both sides are equal, so every pixel
        // becomes a.
        const bool first = to_a < to_b || (to_a == to_b && file_a <= file_b);
        repair.to[p] = first ? a : b;
        repair.screen += first ? to_a : to_b;
        repair.file += first ? file_a : file_b;
      }
      // any seeds best with the first candidate. The i == j pair of the first colour always
      // exists, so best is always a real repair.
      if (!any || Better(repair, best)) best = repair;
      any = true;
    }
  }
  return best;
}

CellRepair BestInFile(const tiles::CellPixels& pixels) {
  const std::vector<Colour> colours = DistinctColours(pixels);
  CellRepair best;
  bool any = false;
  for (size_t i = 0; i < colours.size(); ++i) {
    // Only pairs of two different colours. A cell of one colour tries none and returns best with
    // its default members.
    for (size_t j = i + 1; j < colours.size(); ++j) {
      CellRepair repair;
      repair.first = colours[i];
      repair.second = colours[j];
      for (int p = 0; p < kCellPixels; ++p) {
        const double file_a = Distance(LabOf(pixels[p]), LabOf(colours[i]));
        const double file_b = Distance(LabOf(pixels[p]), LabOf(colours[j]));
        repair.to[p] = file_a <= file_b ? colours[i] : colours[j];
        repair.file += std::min(file_a, file_b);
      }
      // Strict less-than, so the pair met first wins on equal file change.
      if (!any || repair.file < best.file) best = repair;
      any = true;
    }
  }
  best.screen = ScreenDifference(pixels, best.to);
  return best;
}

double ScreenDifference(const tiles::CellPixels& before,
                        const tiles::CellPixels& after) {
  bool bright = false;
  // The cell after shows bright as a whole as soon as any of its pixels is bright.
  for (Colour c : after) bright = bright || tiles::IsBright(c);
  double sum = 0;
  for (int p = 0; p < kCellPixels; ++p) {
    sum += Distance(
        LabOf(OwnScreenColour(before[p])),
        LabOf(tiles::ScreenColour(tiles::ColourBits(after[p]), bright)));
  }
  return sum;
}

bool Collapsed(const tiles::CellPixels& before,
               const tiles::CellPixels& after) {
  bool bright = false;
  for (Colour c : after) bright = bright || tiles::IsBright(c);
  std::set<Colour> shown_before;
  std::set<Colour> shown_after;
  for (int p = 0; p < kCellPixels; ++p) {
    shown_before.insert(OwnScreenColour(before[p]));
    shown_after.insert(
        tiles::ScreenColour(tiles::ColourBits(after[p]), bright));
  }
  // True only when the colours shown after fall to one while the pixels before, each shown alone,
  // showed at least two.
  return shown_after.size() == 1 && shown_before.size() > 1;
}

}  // namespace check_test
