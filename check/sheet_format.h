// The format a repaired sheet is stored in: the sheet's own wherever its
// colours allow. A palette sheet keeps its palette (a colour it lacks is
// added while there is room), a grey sheet stays grey while every colour is
// a grey its depth holds, alpha and a transparency chunk are kept while
// they still say which pixels are transparent; 16-bit samples become 8-bit,
// all the converters read of them.
#ifndef CHECK_SHEET_FORMAT_H_
#define CHECK_SHEET_FORMAT_H_

#include <cstdint>
#include <vector>

#include "common/image.h"
#include "common/png_decoder.h"

namespace check {

using common::Colour;
using common::PngFormat;

// The palette entry a pixel is stored as: the entry of its colour and
// alpha, or of its colour with the nearest alpha (the lowest of equals),
// with keep_transparency only among entries as fully transparent (alpha 0)
// as the pixel, or not; kNoEntry when the palette has none. Pixels of an
// image without alpha count as opaque. Remembers what it looked up; the
// palette must outlive it.
class PaletteIndex {
 public:
  static constexpr int kNoEntry = -1;

  PaletteIndex(const PngFormat& format, bool keep_transparency);
  int Of(Colour colour, uint8_t alpha);
  // Drops what was looked up: to be called when the palette changed.
  void Forget();

 private:
  int Search(Colour colour, uint8_t alpha) const;
  void Remember(uint32_t key, int index);

  const PngFormat& format_;
  bool keepTransparency_;
  // Open addressing: (key << 32) | (index + 1) a slot, 0 an empty slot,
  // the key the colour with the alpha in bits 24-31.
  std::vector<uint64_t> slots_;
  size_t used_ = 0;
};

// The 8-bit step between the levels of a grey sample of depth bits (1, 2,
// 4 or 8): 255, 85, 17 or 1. A sample s stands for the 8-bit grey s times
// it.
int GreyStep(int depth);

// The format to store the repaired image in, for a sheet read in the given
// format; it holds every pixel's colour exactly, and its alpha where the
// sheet had alpha. In a palette, a pixel whose alpha no entry of its colour
// has takes the entry of the nearest alpha; with keep_transparency, only
// one as fully transparent as the pixel, or not, and the palette gains the
// pixel's own entry where there is none.
PngFormat RepairedFormat(const common::Image& repaired, const PngFormat& sheet,
                         bool keep_transparency);

}  // namespace check

#endif  // CHECK_SHEET_FORMAT_H_
