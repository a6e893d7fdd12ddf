// Sheets for the checker's tests: a grid of colour values and alphas,
// turned into a real PNG file and decoded as the checker decodes it.
#ifndef CHECK_TEST_SHEET_H_
#define CHECK_TEST_SHEET_H_

#include <cstdint>
#include <string>
#include <vector>

#include "check/report.h"
#include "common/colour.h"
#include "common/image.h"
#include "common/run_options.h"

namespace check_test {

using common::Colour;
using common::ColourFrom;

struct TestSheet {
  TestSheet(int w, int h, Colour fill)
      : width(w),
        height(h),
        colours(static_cast<size_t>(w) * h, fill),
        alpha(static_cast<size_t>(w) * h, 255) {}

  Colour& At(int x, int y) {
    return colours[static_cast<size_t>(y) * width + x];
  }
  uint8_t& AlphaAt(int x, int y) {
    return alpha[static_cast<size_t>(y) * width + x];
  }
  // Fills the rectangle with the colour.
  void Fill(int x, int y, int w, int h, Colour colour);

  // The sheet as an 8-bit RGB PNG, or RGBA when any alpha is below 255.
  std::string Png() const;
  // Decodes Png() into *image.
  void Decode(common::Image* image) const;

  int width;
  int height;
  std::vector<Colour> colours;
  std::vector<uint8_t> alpha;
};

// Decodes the sheet into *image and checks it as the given kind into
// *report.
void CheckSheet(const TestSheet& sheet, check::SheetKind kind,
                const common::RunOptions& options, common::Image* image,
                check::Report* report);

}  // namespace check_test

#endif  // CHECK_TEST_SHEET_H_
