#include "check/tile_repair.h"

#include <algorithm>
#include <limits>

#include "tiles/cell_pass.h"

namespace check {

using common::Colour;
using tiles::kCellPixels;
using tiles::kCellSide;

namespace {

// Pairs are scored a block of second colours at a time: the block's sums
// stay in registers while every colour of the cell is added to them.
constexpr int kBlock = 8;

}  // namespace

PairSearch::PairSearch()
    : weighted_(static_cast<size_t>(kStride) * kStride, 0.0),
      pixels_(kStride, 0) {}

KeptPair PairSearch::Find(const tiles::ColourTally& colours) {
  const int n = static_cast<int>(colours.size());
  Lab lab[kCellPixels];
  for (int k = 0; k < n; ++k) {
    lab[k] = labs_.Of(colours[k].colour);
    pixels_[k] = colours[k].pixels;
  }
  for (int k = 0; k < n; ++k) {
    double* row = &weighted_[static_cast<size_t>(k) * kStride];
    row[k] = 0;
    for (int j = k + 1; j < n; ++j) {
      const double distance = Distance(lab[k], lab[j]);
      row[j] = pixels_[k] * distance;
      weighted_[static_cast<size_t>(j) * kStride + k] = pixels_[j] * distance;
    }
  }
  // The error of pair (i, j) is the sum over the colours k of the smaller of
  // Weighted(k, i) and Weighted(k, j). The columns of a block past the
  // last colour hold finite numbers of an earlier cell, and are not read.
  KeptPair best = {0, 1, std::numeric_limits<double>::infinity()};
  for (int i = 0; i + 1 < n; ++i) {
    for (int first = (i + 1) / kBlock * kBlock; first < n; first += kBlock) {
      double sums[kBlock] = {};
      for (int k = 0; k < n; ++k) {
        const double own = Weighted(k, i);
        const double* row =
            &weighted_[static_cast<size_t>(k) * kStride + first];
        for (int t = 0; t < kBlock; ++t) sums[t] += std::min(own, row[t]);
      }
      const int end = std::min(n - first, kBlock);
      for (int t = std::max(i + 1 - first, 0); t < end; ++t) {
        // Strictly less: of equal errors the pair met first stays.
        if (sums[t] < best.error) best = {i, first + t, sums[t]};
      }
    }
  }
  pair_ = best;
  return best;
}

int PairSearch::Target(int k) const {
  return Weighted(k, pair_.first) <= Weighted(k, pair_.second) ? 0 : 1;
}

double PairSearch::Moved(int k) const {
  return std::min(Weighted(k, pair_.first), Weighted(k, pair_.second)) /
         pixels_[k];
}

void RepairTiles(const common::Image& sheet, common::Image* repaired,
                 std::vector<Repair>* repairs) {
  PairSearch search;
  Colour to[kCellPixels];
  tiles::RunCellPass(sheet, nullptr, [&](const tiles::CellVisit& cell) {
    if (cell.fits) return true;
    const tiles::ColourTally& colours = cell.colours;
    const KeptPair pair = search.Find(colours);
    Repair repair;
    repair.x = cell.cx * kCellSide;
    repair.y = cell.cy * kCellSide;
    repair.width = kCellSide;
    repair.height = kCellSide;
    repair.kept[0] = colours[pair.first].colour;
    repair.kept[1] = colours[pair.second].colour;
    double largest = 0;
    const int n = static_cast<int>(colours.size());
    for (int k = 0; k < n; ++k) {
      to[k] = repair.kept[search.Target(k)];
      if (to[k] == colours[k].colour) continue;
      repair.pixels += colours[k].pixels;
      largest = std::max(largest, search.Moved(k));
    }
    repair.largestChange = DeltaE(largest);
    // Each pixel's place in the tally; neighbours often share it.
    int k = 0;
    for (int p = 0; p < kCellPixels; ++p) {
      const Colour colour = cell.pixels[p];
      if (colours[k].colour != colour) {
        k = 0;
        while (colours[k].colour != colour) ++k;
      }
      if (to[k] != colour) {
        repaired->SetPixelColour(repair.x + p % kCellSide,
                                 repair.y + p / kCellSide, to[k]);
      }
    }
    repairs->push_back(repair);
    return true;
  });
}

}  // namespace check
