// The repair of a sprite sheet: every pixel the converter would encode that
// fits no class made the nearest of black (dark), white (light) and the
// strong red (empty), and every fully transparent one it would encode as
// dark, light or nothing made empty, so that it stays background. Pixels
// that are never encoded, marker rows among them, stay as they are.
#ifndef CHECK_SPRITE_REPAIR_H_
#define CHECK_SPRITE_REPAIR_H_

#include <vector>

#include "check/colour_distance.h"
#include "check/report.h"
#include "common/image.h"
#include "sprites/pixel_class.h"

namespace check {

// The colours a repaired pixel takes, one of each class.
using sprites::kDarkColour;
using sprites::kEmptyColour;
using sprites::kLightColour;

// Of kDarkColour, kLightColour and kEmptyColour, the one at the least
// distance (Distance) from the colour; of equal distances the first
// in this order.
class NearestClassColour {
 public:
  NearestClassColour();
  Colour operator()(Colour colour);

 private:
  LabCache labs_;
  Lab targets_[3];
};

// Repairs the sheet (open for pixel reading), as CheckSprites found it
// into checked under the options the repair follows, into *repaired, a copy
// of the sheet, and adds a Repair for each run of repaired pixels along a
// row to *repairs, in the converter's order. A repaired pixel keeps its
// alpha.
void RepairSprites(const common::Image& sheet, const Report& checked,
                   common::Image* repaired, std::vector<Repair>* repairs);

}  // namespace check

#endif  // CHECK_SPRITE_REPAIR_H_
