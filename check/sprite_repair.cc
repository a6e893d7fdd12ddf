/*
 * Repairs a sprite sheet from its check, reading the untouched sheet and writing into *repaired.
 * NearestClassColour picks the class colour at the least Distance between LabOf values.
 * RepairSprites records each run of changed pixels as a Repair. Without alpha it replays the
 * check's kColour runs; with alpha it walks every encoded pixel again, because transparent pixels
 * need fixing too.
 */
#include "check/sprite_repair.h"

#include "check/pixel_runs.h"
#include "check/sprite_check.h"

namespace check {

using common::Image;

NearestClassColour::NearestClassColour()
    : targets_{LabOf(kDarkColour), LabOf(kLightColour), LabOf(kEmptyColour)} {}

Colour NearestClassColour::operator()(Colour colour) {
  static constexpr Colour kTargets[] = {kDarkColour, kLightColour,
                                        kEmptyColour};
  const Lab& lab = labs_.Of(colour);
  int nearest = 0;
  double least = Distance(lab, targets_[0]);
  for (int t = 1; t < 3; ++t) {
    const double distance = Distance(lab, targets_[t]);
    // The strict comparison keeps the earlier target on a tie, so dark wins over light and light
    // wins over empty.
    if (distance < least) {
      least = distance;
      nearest = t;
    }
  }
  return kTargets[nearest];
}

void RepairSprites(const Image& sheet, const Report& checked, Image* repaired,
                   std::vector<Repair>* repairs) {
  NearestClassColour nearest;
  // Without alpha no pixel is transparent, so the check's kColour runs are exactly the pixels to
  // fix.
  if (sheet.bytesPerPixel() != Image::kRgbAlphaBytes) {
    // Every pixel of no class, as the check's runs hold them.
    for (const Finding& run : checked.errors) {
      if (run.problem != Problem::kColour) continue;
      for (int x = run.x; x < run.x + run.width; ++x) {
        repaired->SetPixelColour(x, run.y,
                                 nearest(sheet.PixelColour(x, run.y)));
      }
      repairs->push_back(
          SpriteRowRun(Repair{}, run.x, run.y, run.width, run.sprite));
    }
    return;
  }
  for (const sprites::SpriteExtent& extent : checked.sprites) {
    int row_y = 0;
    // row_y carries the current row into the run callback and is set before each Add, because the
    // callback gets only x and width.
    PixelRuns runs([&extent, &row_y, repairs](int x, int width) {
      repairs->push_back(SpriteRowRun(Repair{}, x, row_y, width, extent.index));
    });
    ForEachEncodedPixel(
        sheet, extent,
        [&](int x, int y, Colour colour, uint8_t alpha,
            sprites::PixelClass pixel_class) {
          // A transparent pixel of any class but empty becomes empty, even one of no class,
          // instead of taking its nearest colour.
          if (alpha == 0 && pixel_class != sprites::PixelClass::kEmpty) {
            repaired->SetPixelColour(x, y, kEmptyColour);
          } else if (pixel_class == sprites::PixelClass::kNone) {
            repaired->SetPixelColour(x, y, nearest(colour));
          } else {
            return;
          }
          row_y = y;
          runs.Add(x);
        },
        [&runs](int) { runs.Finish(); });
  }
}

}  // namespace check
