#include "check/tile_repair.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

#include "tiles/attribute.h"
#include "tiles/cell_analysis.h"

namespace check {

using common::Colour;
using tiles::kCellPixels;
using tiles::kCellSide;

namespace {

// Sums of a row are taken in this many lanes at a time, which the compiler
// turns into vector code; rows are padded with zeros to whole lanes.
constexpr int kLanes = 4;
constexpr int kScreenColours = 16;

// A screen colour as a number: the colour bits, plus 8 in a bright cell.
int ScreenIndex(uint8_t bits, bool bright) { return bits | (bright ? 8 : 0); }

// The distance of every screen colour to every other.
using ScreenTable = double[kScreenColours][kScreenColours];
const ScreenTable& ScreenDistances() {
  static const struct Table {
    Table() {
      for (int a = 0; a < kScreenColours; ++a) {
        for (int b = 0; b < kScreenColours; ++b) {
          distance[a][b] = Distance(
              LabOf(tiles::ScreenColour(static_cast<uint8_t>(a & 7), a >= 8)),
              LabOf(tiles::ScreenColour(static_cast<uint8_t>(b & 7), b >= 8)));
        }
      }
    }
    ScreenTable distance;
  } table;
  return table.distance;
}

}  // namespace

PairSearch::PairSearch()
    : weighted_(static_cast<size_t>(kStride) * kStride, 0.0),
      screenRows_(static_cast<size_t>(kScreenColours) * kStride, 0.0) {
  tied_.reserve(kStride * (kStride + 1) / 2);
}

const double* PairSearch::Row(int j) {
  double* row = &weighted_[static_cast<size_t>(j) * kStride];
  if (rowDone_[j]) return row;
  rowDone_[j] = true;
  for (int k = 0; k < padded_; ++k) {
    const double l = l_[j] - l_[k];
    const double a = a_[j] - a_[k];
    const double b = b_[j] - b_[k];
    row[k] = pixels_[k] * DistanceOfSquare(l * l + a * a + b * b);
  }
  return row;
}

const double* PairSearch::ScreenRow(int s) {
  double* row = &screenRows_[static_cast<size_t>(s) * kStride];
  if (screenRowDone_[s]) return row;
  screenRowDone_[s] = true;
  const ScreenTable& distance = ScreenDistances();
  for (int k = 0; k < padded_; ++k) row[k] = pixels_[k] * distance[own_[k]][s];
  return row;
}

double PairSearch::ScreenDifference(int a, int b) {
  if (a > b) std::swap(a, b);
  if (differenceDone_[a][b]) return difference_[a][b];
  const ScreenTable& distance = ScreenDistances();
  double sum = 0;
  for (int s = 0; s < kScreenColours; ++s) {
    sum += ownPixels_[s] * std::min(distance[s][a], distance[s][b]);
  }
  differenceDone_[a][b] = true;
  difference_[a][b] = sum;
  return sum;
}

void PairSearch::ScreenColoursOf(int i, int j, int* a, int* b) const {
  // The kept colours alone give the repaired cell's bright bit: each of a
  // pair keeps at least its own pixels, whose screen colour is never nearer
  // another colour field's at either level.
  const bool bright = bright_[i] || bright_[j];
  *a = ScreenIndex(bits_[i], bright);
  *b = ScreenIndex(bits_[j], bright);
}

double PairSearch::FileChange(int i, int j) {
  const double* first = Row(i);
  const double* second = Row(j);
  int a;
  int b;
  ScreenColoursOf(i, j, &a, &b);
  const double* to_a = ScreenRow(a);
  const double* to_b = ScreenRow(b);
  // Lane by lane; the sums are of whole numbers, exact in any order.
  double lanes[kLanes] = {};
  for (int k = 0; k < padded_; k += kLanes) {
    for (int t = 0; t < kLanes; ++t) {
      const double sa = to_a[k + t];
      const double sb = to_b[k + t];
      const double fa = first[k + t];
      const double fb = second[k + t];
      lanes[t] += sa < sb ? fa : sb < sa ? fb : std::min(fa, fb);
    }
  }
  return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

KeptPair PairSearch::Find(const tiles::ColourCount* colours, int n) {
  padded_ = (n + kLanes - 1) / kLanes * kLanes;
  std::fill(std::begin(ownPixels_), std::end(ownPixels_), 0.0);
  for (int k = 0; k < padded_; ++k) {
    // The padding: a colour of no pixels, which adds nothing to a sum.
    const bool real = k < n;
    const Colour colour = real ? colours[k].colour : 0;
    const Lab lab = real ? labs_.Of(colour) : Lab{0, 0, 0};
    l_[k] = lab.l;
    a_[k] = lab.a;
    b_[k] = lab.b;
    pixels_[k] = real ? colours[k].pixels : 0;
    bits_[k] = tiles::ColourBits(colour);
    bright_[k] = tiles::IsBright(colour);
    own_[k] = ScreenIndex(bits_[k], bright_[k]);
    ownPixels_[own_[k]] += pixels_[k];
    rowDone_[k] = false;
  }
  std::fill(std::begin(screenRowDone_), std::end(screenRowDone_), false);
  std::fill(&differenceDone_[0][0],
            &differenceDone_[0][0] + kScreenColours * kScreenColours, false);
  // The screen difference of a pair depends only on the two screen colours
  // it shows, of which a cell has few: each is worked out once.
  double least = std::numeric_limits<double>::infinity();
  tied_.clear();
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j) {
      int a;
      int b;
      ScreenColoursOf(i, j, &a, &b);
      const double difference = ScreenDifference(a, b);
      if (difference > least) continue;
      if (difference < least) {
        least = difference;
        tied_.clear();
      }
      tied_.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(j)});
    }
  }
  // Strictly less: of equal changes the pair met first stays.
  KeptPair best = {0, 0, least, std::numeric_limits<double>::infinity()};
  for (const auto& [i, j] : tied_) {
    const double error = FileChange(i, j);
    if (error < best.error) best = {i, j, least, error};
  }
  pair_ = best;
  ScreenColoursOf(best.first, best.second, &pairScreen_[0], &pairScreen_[1]);
  return best;
}

int PairSearch::Target(int k) const {
  const ScreenTable& distance = ScreenDistances();
  const double to_first = distance[own_[k]][pairScreen_[0]];
  const double to_second = distance[own_[k]][pairScreen_[1]];
  if (to_first != to_second) return to_first < to_second ? 0 : 1;
  return Weighted(pair_.first, k) <= Weighted(pair_.second, k) ? 0 : 1;
}

double PairSearch::Moved(int k) const {
  return Weighted(Target(k) == 0 ? pair_.first : pair_.second, k) / pixels_[k];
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
