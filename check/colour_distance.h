// The colour distance of the repair: the CIE 1976 colour difference ΔE*ab,
// the Euclidean distance of two colours in CIE L*a*b* (sRGB with the D65
// white), in units of 1 / kDistanceUnits of ΔE rounded to whole numbers.
#ifndef CHECK_COLOUR_DISTANCE_H_
#define CHECK_COLOUR_DISTANCE_H_

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/colour.h"

namespace check {

using common::Colour;

// No two sRGB colours are more than 260 ΔE apart, so a distance is a whole
// number below 2^29 and any sum of up to 64 of them one below 2^35, which a
// double holds exactly: every comparison of distances and of their sums is
// exact, and ties are real.
constexpr double kDistanceUnits = 1 << 20;

struct Lab {
  double l;
  double a;
  double b;
};

Lab LabOf(Colour colour);

// The distance of two colours whose L*, a* and b* differences squared add
// up to squared: in units of 1 / kDistanceUnits of ΔE, rounded half up
// (through a 32-bit whole number, which every distance fits, so that a
// loop of them becomes vector code).
inline double DistanceOfSquare(double squared) {
  return static_cast<double>(
      static_cast<int32_t>(std::sqrt(squared) * kDistanceUnits + 0.5));
}

inline double Distance(const Lab& p, const Lab& q) {
  const double l = p.l - q.l;
  const double a = p.a - q.a;
  const double b = p.b - q.b;
  return DistanceOfSquare(l * l + a * a + b * b);
}

// A distance as the colour difference ΔE.
inline double DeltaE(double distance) { return distance / kDistanceUnits; }

// LabOf for colours met again and again: the last colours looked up, by
// their value. Allocates once, at construction.
class LabCache {
 public:
  LabCache();
  const Lab& Of(Colour colour) {
    Entry& entry = entries_[Slot(colour)];
    if (entry.colour != colour) entry = {colour, LabOf(colour)};
    return entry.lab;
  }

 private:
  static constexpr int kSlotBits = 14;
  // A colour value never has bits 24-31 set: this marks an empty slot.
  static constexpr Colour kNoColour = 0xFFFFFFFFu;
  struct Entry {
    Colour colour;
    Lab lab;
  };
  static uint32_t Slot(Colour colour) {
    return (colour * 0x9E3779B1u) >> (32 - kSlotBits);
  }
  std::vector<Entry> entries_;
};

}  // namespace check

#endif  // CHECK_COLOUR_DISTANCE_H_
