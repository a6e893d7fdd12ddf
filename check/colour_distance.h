// The colour distance of the repair: the squared distance of two colours in
// CIE 1976 L*a*b* (sRGB with the D65 white), the square of the colour
// difference a person sees as ΔE.
#ifndef CHECK_COLOUR_DISTANCE_H_
#define CHECK_COLOUR_DISTANCE_H_

#include <cstdint>
#include <vector>

#include "common/colour.h"

namespace check {

using common::Colour;

// L*, a* and b* in units of 1 / kLabUnits, rounded to whole numbers. The
// squared distance of two such points is a whole number below 2^47, so that
// a double holds it, and any sum of up to 64 of them, exactly: every
// comparison of distances and of their sums is exact, and ties are real.
constexpr double kLabUnits = 32768.0;

struct Lab {
  double l;
  double a;
  double b;
};

Lab LabOf(Colour colour);

inline double SquaredDistance(const Lab& p, const Lab& q) {
  const double l = p.l - q.l;
  const double a = p.a - q.a;
  const double b = p.b - q.b;
  return l * l + a * a + b * b;
}

// A squared distance as the colour difference ΔE (in whole L*a*b* units).
double DeltaE(double squared_distance);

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
  static constexpr int kSlotBits = 12;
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
