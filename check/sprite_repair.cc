#include "check/sprite_repair.h"

#include "check/pixel_runs.h"
#include "sprites/byte_column.h"
#include "sprites/pixel_class.h"
#include "sprites/sprite_pass.h"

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
    if (distance < least) {
      least = distance;
      nearest = t;
    }
  }
  return kTargets[nearest];
}

void RepairSprites(const Image& sheet, const common::RunOptions& options,
                   Image* repaired, std::vector<Repair>* repairs) {
  NearestClassColour nearest;
  const bool has_alpha = sheet.bytesPerPixel() == Image::kRgbAlphaBytes;
  std::vector<sprites::BytePair> pairs(
      static_cast<size_t>(sprites::MostByteColumns(sheet)));
  sprites::RunSpritePass(
      sheet, options, [](const sprites::SpriteExtent&) {},
      [&](const sprites::SpriteRow& row) {
        if (!has_alpha && row.wrongX == sprites::kNoWrongPixel) return true;
        const int y = row.y;
        PixelRuns runs([&row, repairs](int x, int width) {
          repairs->push_back(
              SpriteRowRun(Repair{}, x, row.y, width, row.extent.index));
        });
        auto repair = [&](int x, Colour to) {
          repaired->SetPixelColour(x, y, to);
          runs.Add(x);
        };
        if (!has_alpha) {
          // Every pixel of no class, found with the converter's own row
          // encoder.
          sprites::ForEachWrongPixel(sheet, row, pairs.data(), [&](int x) {
            repair(x, nearest(sheet.PixelColour(x, y)));
          });
        } else {
          const int right = sprites::EncodedImageColumns(sheet, row.extent);
          for (int x = 0; x < right; ++x) {
            const Colour colour = sheet.PixelColour(x, y);
            const sprites::PixelClass pixel_class = sprites::ClassOf(colour);
            if (sheet.PixelAlpha(x, y) == 0 &&
                pixel_class != sprites::PixelClass::kEmpty) {
              repair(x, kEmptyColour);
            } else if (pixel_class == sprites::PixelClass::kNone) {
              repair(x, nearest(colour));
            }
          }
        }
        runs.Finish();
        return true;
      });
}

}  // namespace check
