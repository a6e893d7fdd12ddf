#include "check/sprite_repair.h"

#include <algorithm>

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

namespace {

// The repaired pixels of one row, as they are met from the left, gathered
// into runs of neighbours.
class Runs {
 public:
  Runs(int y, int sprite, std::vector<Repair>* repairs) : repairs_(repairs) {
    run_.y = y;
    run_.height = 1;
    run_.sprite = sprite;
  }
  ~Runs() { End(); }

  void Add(int x) {
    if (run_.width > 0 && x != run_.x + run_.width) End();
    if (run_.width == 0) run_.x = x;
    ++run_.width;
  }

 private:
  void End() {
    if (run_.width == 0) return;
    run_.pixels = run_.width;
    repairs_->push_back(run_);
    run_.width = 0;
  }

  std::vector<Repair>* repairs_;
  Repair run_;
};

}  // namespace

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
        const int byte_columns = row.extent.byteColumns();
        Runs runs(y, row.extent.index, repairs);
        auto repair = [&](int x, Colour to) {
          repaired->SetPixelColour(x, y, to);
          runs.Add(x);
        };
        if (!has_alpha) {
          // Every pixel of no class, found with the converter's own row
          // encoder, each search going on behind the last pixel found.
          for (int x = row.wrongX; x != sprites::kNoWrongPixel;
               x = sprites::EncodeRow(sheet, y, byte_columns, false,
                                      pairs.data(), x + 1)) {
            repair(x, nearest(sheet.PixelColour(x, y)));
          }
          return true;
        }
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
        return true;
      });
}

}  // namespace check
