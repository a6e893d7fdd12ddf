// Sheets for the checker's tests: a grid of colour values and alphas,
// turned into a real PNG file and decoded as the checker decodes it; and
// sheets of every kind of PNG, drawn from samples of that kind.
#ifndef CHECK_TEST_SHEET_H_
#define CHECK_TEST_SHEET_H_

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "check/report.h"
#include "common/colour.h"
#include "common/image.h"
#include "common/run_options.h"
#include "testing/test_util.h"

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

// A kind of PNG: colour type and bit depth as PNG numbers them, interlaced
// or not, with a transparency chunk or not (palette, grey and RGB only).
struct Kind {
  int colourType;
  int bitDepth;
  bool interlaced;
  bool trns;
};

std::string Name(const Kind& kind);

// Every colour type and bit depth, some interlaced or with a tRNS chunk.
std::vector<Kind> Kinds();

// A sample value of the kind: components of a colour, or an index.
using Value = std::vector<uint16_t>;

// Sheets drawn from a handful of values of the kind, each pixel one of them.
// A palette sheet's palette holds the colours its values were made of, in
// order, the rest of its entries black; with a transparency chunk entry 0
// is fully and entry 1 half transparent. A grey or RGB sheet's chunk makes
// black pixels transparent. Where the kind has alpha, a third of the values
// are fully transparent.
class SheetMaker {
 public:
  SheetMaker(const Kind& kind, unsigned seed) : kind_(kind), random_(seed) {}

  // A random value of the kind: any sample the depth allows, or any colour
  // of a palette that still has room (index 0 once it has none).
  Value RandomValue();

  // A value for an 8-bit colour (red, green, blue), grey where the kind has
  // no colour: the red component, as a grey level.
  Value FromColour(int red, int green, int blue);

  testing_util::PngLayout Layout(int width, int height,
                                 const std::vector<Value>& pixels) const;

  std::mt19937& random() { return random_; }

 private:
  uint16_t Alpha();
  uint16_t PaletteIndex(Colour colour);

  Kind kind_;
  std::mt19937 random_;
  std::vector<Colour> palette_;
};

}  // namespace check_test

#endif  // CHECK_TEST_SHEET_H_
