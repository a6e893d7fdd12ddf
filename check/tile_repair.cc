#include "check/tile_repair.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "tiles/cell_analysis.h"

namespace check {

using common::Colour;
using tiles::kCellPixels;
using tiles::kCellSide;

namespace {

// A pair's error is summed in this many lanes at a time, which the compiler
// turns into vector code; rows are padded with zeros to whole lanes.
constexpr int kLanes = 4;

}  // namespace

PairSearch::PairSearch()
    : weighted_(static_cast<size_t>(kStride) * kStride, 0.0) {}

KeptPair PairSearch::Find(const tiles::ColourCount* colours, int n) {
  const int padded = (n + kLanes - 1) / kLanes * kLanes;
  for (int k = 0; k < padded; ++k) {
    // The padding: a colour of no pixels, which adds nothing to an error.
    const Lab lab = k < n ? labs_.Of(colours[k].colour) : Lab{0, 0, 0};
    l_[k] = lab.l;
    a_[k] = lab.a;
    b_[k] = lab.b;
    pixels_[k] = k < n ? colours[k].pixels : 0;
  }
  // Whole rows, each distance worked out twice, in loops the compiler turns
  // into vector code: sooner than half as many one at a time.
  for (int j = 0; j < n; ++j) {
    double* row = Row(j);
    for (int k = 0; k < padded; ++k) {
      const double l = l_[j] - l_[k];
      const double a = a_[j] - a_[k];
      const double b = b_[j] - b_[k];
      row[k] = pixels_[k] * DistanceOfSquare(l * l + a * a + b * b);
    }
  }
  // The error of pair (i, j) is the sum over the colours k of the smaller of
  // Weighted(i, k) and Weighted(j, k): of two rows, lane by lane. The sums
  // are of whole numbers, exact in any order.
  KeptPair best = {0, 1, std::numeric_limits<double>::infinity()};
  for (int i = 0; i + 1 < n; ++i) {
    const double* first = Row(i);
    for (int j = i + 1; j < n; ++j) {
      const double* second = Row(j);
      double lanes[kLanes] = {};
      for (int k = 0; k < padded; k += kLanes) {
        for (int t = 0; t < kLanes; ++t) {
          lanes[t] += std::min(first[k + t], second[k + t]);
        }
      }
      const double error = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
      // Strictly less: of equal errors the pair met first stays.
      if (error < best.error) best = {i, j, error};
    }
  }
  pair_ = best;
  return best;
}

int PairSearch::Target(int k) const {
  return Weighted(pair_.first, k) <= Weighted(pair_.second, k) ? 0 : 1;
}

double PairSearch::Moved(int k) const {
  return std::min(Weighted(pair_.first, k), Weighted(pair_.second, k)) /
         pixels_[k];
}

void RepairTiles(const common::Image& sheet, const Report& checked,
                 common::Image* repaired, std::vector<Repair>* repairs) {
  PairSearch search;
  tiles::CellPixels pixels;
  Colour to[kCellPixels];
  repairs->reserve(repairs->size() + checked.errors.size());
  for (const Finding& error : checked.errors) {
    if (error.problem != Problem::kColours) continue;
    const tiles::ColourCount* colours = checked.ColoursOf(error);
    const int n = static_cast<int>(error.colourCount);
    const KeptPair pair = search.Find(colours, n);
    Repair repair;
    repair.x = error.x;
    repair.y = error.y;
    repair.width = kCellSide;
    repair.height = kCellSide;
    repair.kept[0] = colours[pair.first].colour;
    repair.kept[1] = colours[pair.second].colour;
    double largest = 0;
    for (int k = 0; k < n; ++k) {
      to[k] = repair.kept[search.Target(k)];
      if (to[k] == colours[k].colour) continue;
      repair.pixels += colours[k].pixels;
      largest = std::max(largest, search.Moved(k));
    }
    repair.largestChange = DeltaE(largest);
    // The pixels of the kept colours stay. Which do not is found in a pass
    // the compiler turns into vector code, a byte a pixel; a row of eight
    // zero bytes is passed over whole. Each other pixel is looked up among
    // the cell's colours.
    tiles::ReadCellPixels(sheet, error.x / kCellSide, error.y / kCellSide,
                          &pixels);
    uint8_t changes[kCellPixels];
    for (int p = 0; p < kCellPixels; ++p) {
      changes[p] =
          (pixels[p] != repair.kept[0]) & (pixels[p] != repair.kept[1]);
    }
    for (int r = 0; r < kCellSide; ++r) {
      uint64_t row;
      std::memcpy(&row, &changes[r * kCellSide], sizeof(row));
      if (row == 0) continue;
      for (int p = r * kCellSide; p < (r + 1) * kCellSide; ++p) {
        if (changes[p] == 0) continue;
        int k = 0;
        while (colours[k].colour != pixels[p]) ++k;
        repaired->SetPixelColour(repair.x + p % kCellSide, repair.y + r, to[k]);
      }
    }
    repairs->push_back(repair);
  }
}

}  // namespace check
