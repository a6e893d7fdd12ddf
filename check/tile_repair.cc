#include "check/tile_repair.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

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

// A screen colour as a number: the colour bits, plus 8 in a bright cell.
int ScreenIndex(uint8_t bits, bool bright) { return bits | (bright ? 8 : 0); }

// The distance of every screen colour to every other.
using ScreenTable = double[kScreenColours][kScreenColours];
const double (*ScreenDistances())[kScreenColours] {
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
    : screen_(ScreenDistances()),
      weighted_(static_cast<size_t>(kStride) * kStride, 0.0) {
  std::fill(std::begin(shownAs_), std::end(shownAs_), -1);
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

void PairSearch::ScreenColoursOf(int p, int q, int* a, int* b) {
  // The kept colours alone give the repaired cell's bright bit: each of a
  // pair keeps at least its own pixels, whose screen colour is never nearer
  // another colour field's at either level.
  const int bright = (p | q) & 8;
  *a = (p & 7) | bright;
  *b = (q & 7) | bright;
}

void PairSearch::Keep(const Candidate& candidate, Candidate* best) {
  if (candidate.file < best->file ||
      (candidate.file == best->file &&
       (candidate.first < best->first ||
        (candidate.first == best->first && candidate.second < best->second)))) {
    *best = candidate;
  }
}

double PairSearch::FileChange(int i, int j, const double (*goes)[kStride]) {
  const double* first = Row(i);
  const double* second = Row(j);
  // Lane by lane, in vector code; the sums are of whole numbers, exact in
  // any order.
  double lanes[kLanes] = {};
  for (int k = 0; k < padded_; k += kLanes) {
    for (int t = 0; t < kLanes; ++t) {
      const double fa = first[k + t];
      const double fb = second[k + t];
      lanes[t] += goes[0][k + t] * fa + goes[1][k + t] * fb +
                  goes[2][k + t] * std::min(fa, fb);
    }
  }
  return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

double PairSearch::NearerChange(int i, int j) {
  const double* first = Row(i);
  const double* second = Row(j);
  double lanes[kLanes] = {};
  for (int k = 0; k < padded_; k += kLanes) {
    for (int t = 0; t < kLanes; ++t) {
      lanes[t] += std::min(first[k + t], second[k + t]);
    }
  }
  return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

void PairSearch::BestOfScreenColours(int p, int q, Candidate* best) {
  const int* firsts = members_[p];
  const int* seconds = members_[q];
  const int first_count = memberCount_[p];
  const int second_count = memberCount_[q];
  int a;
  int b;
  ScreenColoursOf(screenColour_[p], screenColour_[q], &a, &b);
  // Two screen colours, and no colour as near to both: every colour goes to
  // the same side whichever two are kept, so a pair's change is the change
  // of one side's colours to its first plus that of the other's to its
  // second, each least on its own.
  // Each side's colours gathered, padded with colours of no pixels: a kept
  // colour's change is worked out over its own side alone.
  double side_l[2][kStride];
  double side_a[2][kStride];
  double side_b[2][kStride];
  double side_pixels[2][kStride];
  int side_count[2] = {0, 0};
  bool as_near = a == b;
  for (int k = 0; k < n_ && !as_near; ++k) {
    const double to_a = screen_[own_[k]][a];
    const double to_b = screen_[own_[k]][b];
    as_near = to_a == to_b;
    const int side = to_a < to_b ? 0 : 1;
    const int at = side_count[side]++;
    side_l[side][at] = l_[k];
    side_a[side][at] = a_[k];
    side_b[side][at] = b_[k];
    side_pixels[side][at] = pixels_[k];
  }
  if (!as_near) {
    double least[2] = {std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::infinity()};
    int least_at[2][kStride];
    int least_count[2] = {0, 0};
    // A side of one colour to keep needs its change only to weigh this pair
    // against those of other screen colours.
    const bool weighed = tied_ > 1;
    for (int side = 0; side < 2; ++side) {
      const int* members = side == 0 ? firsts : seconds;
      const int count = side == 0 ? first_count : second_count;
      // One side's change alone already more than a pair found: none of
      // these can be kept.
      if (side == 1 && least[0] > best->file) return;
      if (count == 1 && !weighed) {
        least[side] = 0;
        least_at[side][0] = members[0];
        least_count[side] = 1;
        continue;
      }
      const int padded = (side_count[side] + kLanes - 1) / kLanes * kLanes;
      for (int k = side_count[side]; k < padded; ++k) {
        side_l[side][k] = side_a[side][k] = side_b[side][k] = 0;
        side_pixels[side][k] = 0;
      }
      // The colour of most pixels first: another whose change to it alone
      // passes the least sum cannot be kept, and is passed over at the cost
      // of one distance.
      int heaviest = 0;
      for (int m = 1; m < count; ++m) {
        if (pixels_[members[m]] > pixels_[members[heaviest]]) heaviest = m;
      }
      for (int order = 0; order < count; ++order) {
        const int m = order == 0          ? heaviest
                      : order <= heaviest ? order - 1
                                          : order;
        const int j = members[m];
        if (order > 0 &&
            pixels_[members[heaviest]] * DistanceOf(j, members[heaviest]) >
                least[side]) {
          continue;
        }
        // Lane by lane, in vector code; whole numbers, exact in any order.
        double lanes[kLanes] = {};
        for (int k = 0; k < padded; k += kLanes) {
          for (int t = 0; t < kLanes; ++t) {
            const double l = l_[j] - side_l[side][k + t];
            const double da = a_[j] - side_a[side][k + t];
            const double db = b_[j] - side_b[side][k + t];
            lanes[t] += side_pixels[side][k + t] *
                        DistanceOfSquare(l * l + da * da + db * db);
          }
        }
        const double sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
        if (sum < least[side]) {
          least[side] = sum;
          least_count[side] = 0;
        }
        if (sum == least[side]) least_at[side][least_count[side]++] = j;
      }
    }
    for (int x = 0; x < least_count[0]; ++x) {
      for (int y = 0; y < least_count[1]; ++y) {
        const int i = least_at[0][x];
        const int j = least_at[1][y];
        Keep({least[0] + least[1], std::min(i, j), std::max(i, j)}, best);
      }
    }
    return;
  }
  // Where each colour goes, as weights (1 or 0): to a colour of p, of q,
  // or, as near to both on the screen, to the one nearer in the file.
  double goes[3][kStride];
  for (int k = 0; k < padded_; ++k) {
    const double to_a = screen_[own_[k]][a];
    const double to_b = screen_[own_[k]][b];
    const bool real = k < n_;
    goes[0][k] = real && to_a < to_b ? 1 : 0;
    goes[1][k] = real && to_b < to_a ? 1 : 0;
    goes[2][k] = real && to_a == to_b ? 1 : 0;
  }
  for (int x = 0; x < first_count; ++x) {
    for (int y = p == q ? x : 0; y < second_count; ++y) {
      const double change = a == b ? NearerChange(firsts[x], seconds[y])
                                   : FileChange(firsts[x], seconds[y], goes);
      Keep({change, std::min(firsts[x], seconds[y]),
            std::max(firsts[x], seconds[y])},
           best);
    }
  }
}

KeptPair PairSearch::Find(const tiles::ColourCount* colours, int n) {
  n_ = n;
  padded_ = (n + kLanes - 1) / kLanes * kLanes;
  for (int s = 0; s < shown_; ++s) shownAs_[screenColour_[s]] = -1;
  shown_ = 0;
  for (int k = 0; k < padded_; ++k) {
    // The padding: a colour of no pixels, which adds nothing to a sum.
    const bool real = k < n;
    const Colour colour = real ? colours[k].colour : 0;
    const Lab lab = real ? labs_.Of(colour) : Lab{0, 0, 0};
    l_[k] = lab.l;
    a_[k] = lab.a;
    b_[k] = lab.b;
    pixels_[k] = real ? colours[k].pixels : 0;
    own_[k] = ScreenIndex(tiles::ColourBits(colour), tiles::IsBright(colour));
    rowDone_[k] = false;
    if (!real) continue;
    int& place = shownAs_[own_[k]];
    if (place < 0) {
      place = shown_++;
      screenColour_[place] = own_[k];
      shownPixels_[place] = 0;
      memberCount_[place] = 0;
    }
    shownPixels_[place] += pixels_[k];
    members_[place][memberCount_[place]++] = k;
  }
  // The screen difference of every pair of own screen colours.
  double least = std::numeric_limits<double>::infinity();
  tied_ = 0;
  for (int p = 0; p < shown_; ++p) {
    for (int q = p; q < shown_; ++q) {
      int a;
      int b;
      ScreenColoursOf(screenColour_[p], screenColour_[q], &a, &b);
      double difference = 0;
      for (int s = 0; s < shown_; ++s) {
        const double* to = screen_[screenColour_[s]];
        difference += shownPixels_[s] * std::min(to[a], to[b]);
      }
      if (difference > least) continue;
      if (difference < least) {
        least = difference;
        tied_ = 0;
      }
      tiedFirst_[tied_] = p;
      tiedSecond_[tied_++] = q;
    }
  }
  Candidate best = {std::numeric_limits<double>::infinity(), 0, 0};
  for (int t = 0; t < tied_; ++t) {
    BestOfScreenColours(tiedFirst_[t], tiedSecond_[t], &best);
  }
  pair_ = {best.first, best.second, least};
  ScreenColoursOf(own_[best.first], own_[best.second], &pairScreen_[0],
                  &pairScreen_[1]);
  return pair_;
}

double PairSearch::DistanceOf(int j, int k) const {
  const double l = l_[j] - l_[k];
  const double a = a_[j] - a_[k];
  const double b = b_[j] - b_[k];
  return DistanceOfSquare(l * l + a * a + b * b);
}

int PairSearch::Target(int k) const {
  const double to_first = screen_[own_[k]][pairScreen_[0]];
  const double to_second = screen_[own_[k]][pairScreen_[1]];
  if (to_first != to_second) return to_first < to_second ? 0 : 1;
  return DistanceOf(pair_.first, k) <= DistanceOf(pair_.second, k) ? 0 : 1;
}

double PairSearch::Moved(int k) const {
  return DistanceOf(Target(k) == 0 ? pair_.first : pair_.second, k);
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
