#include "check/test_sheet.h"

#include <stdexcept>

#include "check/sprite_check.h"
#include "check/tile_check.h"
#include "common/png_decoder.h"
#include "testing/test_util.h"

namespace check_test {

void TestSheet::Fill(int x, int y, int w, int h, Colour colour) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) At(i, j) = colour;
  }
}

std::string TestSheet::Png() const {
  bool any_alpha = false;
  for (uint8_t a : alpha) any_alpha |= a != 255;
  if (!any_alpha) return testing_util::RgbPng(width, height, colours);
  testing_util::PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.colourType = 6;
  for (size_t i = 0; i < colours.size(); ++i) {
    layout.samples.push_back(common::RedOf(colours[i]));
    layout.samples.push_back(common::GreenOf(colours[i]));
    layout.samples.push_back(common::BlueOf(colours[i]));
    layout.samples.push_back(alpha[i]);
  }
  return testing_util::EncodePng(layout);
}

void TestSheet::Decode(common::Image* image) const {
  const std::string png = Png();
  if (common::DecodePng(reinterpret_cast<const uint8_t*>(png.data()),
                        png.size(), image) != common::Status::kOk) {
    throw std::runtime_error("TestSheet: the PNG does not decode");
  }
}

void CheckSheet(const TestSheet& sheet, check::SheetKind kind,
                const common::RunOptions& options, common::Image* image,
                check::Report* report) {
  sheet.Decode(image);
  if (kind == check::SheetKind::kTiles) {
    check::CheckTiles(*image, report, nullptr);
  } else {
    check::CheckSprites(*image, options, report);
  }
}

}  // namespace check_test
