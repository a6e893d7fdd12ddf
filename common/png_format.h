// How a PNG file stores its pixels, read by the decoder and written by the
// encoder, and the format to store a changed image in: the file's own
// wherever its colours allow. A palette file keeps its palette (a colour it
// lacks is added while there is room), a grey file stays grey while every
// colour is a grey its depth holds, alpha and a transparency chunk are kept
// while they still say which pixels are transparent; 16-bit samples become
// 8-bit, all the converters read of them.
#ifndef COMMON_PNG_FORMAT_H_
#define COMMON_PNG_FORMAT_H_

#include <cstdint>
#include <vector>

#include "common/colour.h"
#include "common/image.h"

namespace common {

// How a PNG file stores its pixels, as its header and early chunks say: what
// a writer needs to store a sheet the same way again.
struct PngFormat {
  // PNG's own numbers for the colour types.
  enum ColourType {
    kGrey = 0,
    kRgb = 2,
    kPalette = 3,
    kGreyAlpha = 4,
    kRgbAlpha = 6,
  };
  int colourType = kRgb;
  int bitDepth = 8;  // bits a sample, or a palette index: 1, 2, 4, 8 or 16
  bool interlaced = false;
  // Palette images: the entries, and the transparency chunk's alphas of the
  // first of them (the others are opaque).
  std::vector<Colour> palette;
  std::vector<uint8_t> paletteAlpha;
  // Grey and RGB images: a transparency chunk names the one colour whose
  // pixels are fully transparent, its samples at the file's bit depth (a
  // grey key in all three).
  bool hasKey = false;
  uint16_t keyRed = 0;
  uint16_t keyGreen = 0;
  uint16_t keyBlue = 0;
};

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

// The format to store the changed image in, for a file read in the given
// format; it holds every pixel's colour exactly, and its alpha where the
// sheet had alpha. In a palette, a pixel whose alpha no entry of its colour
// has takes the entry of the nearest alpha; with keep_transparency, only
// one as fully transparent as the pixel, or not, and the palette gains the
// pixel's own entry where there is none.
PngFormat FormatToStore(const Image& image, const PngFormat& sheet,
                        bool keep_transparency);

}  // namespace common

#endif  // COMMON_PNG_FORMAT_H_
