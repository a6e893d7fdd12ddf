// How a sprite sheet's pixels are told apart: marker pixels end a sprite in
// column 0; every encoded pixel is dark, light or empty (a strong red, where
// the background shows), or fits no class.
#ifndef SPRITES_PIXEL_CLASS_H_
#define SPRITES_PIXEL_CLASS_H_

#include <cstdint>

#include "common/colour.h"
#include "common/image.h"

namespace sprites {

using common::BlueOf;
using common::Colour;
using common::GreenOf;
using common::RedOf;

enum class PixelClass { kDark, kLight, kEmpty, kNone };

// The one threshold of the classes: a component below it is low, above it
// high, and exactly it neither.
constexpr int kClassThreshold = 127;

// A marker pixel is a strong green: red below kMarkerRedBelow, green above
// kMarkerGreenAbove, blue below kMarkerBlueBelow. Every comparison is
// strict.
constexpr int kMarkerRedBelow = 63;
constexpr int kMarkerGreenAbove = 127;
constexpr int kMarkerBlueBelow = 63;

// Which of the marker's three tests a colour passes.
struct MarkerTests {
  bool red;
  bool green;
  bool blue;
};
inline MarkerTests MarkerTestsOf(Colour c) {
  return {RedOf(c) < kMarkerRedBelow, GreenOf(c) > kMarkerGreenAbove,
          BlueOf(c) < kMarkerBlueBelow};
}

inline bool IsMarker(Colour c) {
  const MarkerTests tests = MarkerTestsOf(c);
  return tests.red && tests.green && tests.blue;
}

// A strong red: red high, green and blue low. The same test decides both
// the trims and the empty class.
inline bool IsEmpty(Colour c) {
  return RedOf(c) > kClassThreshold && GreenOf(c) < kClassThreshold &&
         BlueOf(c) < kClassThreshold;
}

// The classes as bits, for the encoder, each in a byte of its own: eight
// pixels' bits, shifted into place and added, leave the dark, the light and
// the empty pixels side by side in one word, without a branch on a pixel.
constexpr uint32_t kDarkBit = 1;
constexpr uint32_t kLightBit = 1u << 8;
constexpr uint32_t kEmptyBit = 1u << 16;

// For every value of one component, the classes it leaves possible; a
// pixel's class is what its red, green and blue all leave. Every comparison
// is strict: 127 leaves none.
struct ComponentClasses {
  uint32_t red[256];
  uint32_t greenOrBlue[256];
};
constexpr ComponentClasses MakeComponentClasses() {
  ComponentClasses table{};
  for (int v = 0; v < 256; ++v) {
    const bool low = v < kClassThreshold;
    const bool high = v > kClassThreshold;
    table.red[v] = low ? kDarkBit : high ? kLightBit | kEmptyBit : 0;
    table.greenOrBlue[v] = low ? kDarkBit | kEmptyBit : high ? kLightBit : 0;
  }
  return table;
}
inline constexpr ComponentClasses kComponentClasses = MakeComponentClasses();

// One of the three bits, or 0 for a pixel of no class.
inline uint32_t ClassBits(uint8_t red, uint8_t green, uint8_t blue) {
  return kComponentClasses.red[red] & kComponentClasses.greenOrBlue[green] &
         kComponentClasses.greenOrBlue[blue];
}

inline uint32_t ClassBits(Colour c) {
  return ClassBits(static_cast<uint8_t>(RedOf(c)),
                   static_cast<uint8_t>(GreenOf(c)),
                   static_cast<uint8_t>(BlueOf(c)));
}

// The same for a pixel of the store, read as its red, green and blue bytes:
// taking them apart from one word costs the encoder a third of its time.
inline uint32_t StoredClassBits(const uint8_t* pixel) {
  return ClassBits(pixel[common::Image::kRed], pixel[common::Image::kGreen],
                   pixel[common::Image::kBlue]);
}

inline PixelClass ClassOf(Colour c) {
  switch (ClassBits(c)) {
    case kDarkBit:
      return PixelClass::kDark;
    case kLightBit:
      return PixelClass::kLight;
    case kEmptyBit:
      return PixelClass::kEmpty;
    default:
      return PixelClass::kNone;
  }
}

// A colour of each class: black, white and the strong red of the empty
// pixels.
constexpr Colour kDarkColour = 0x000000;
constexpr Colour kLightColour = 0xFFFFFF;
constexpr Colour kEmptyColour = 0x0000FF;

// What a column right of the image's last one holds: kEmptyColour. A
// trimmed width is a multiple of 8 and can pass the right edge of a sheet
// whose width is not; those columns read as empty and are never asked of
// the image.

// The pixel at (x, y) for the trims and the encoder: callers keep
// 0 <= x and 0 <= y < height; x may pass the right edge.
inline Colour SheetPixel(const common::Image& image, int x, int y) {
  return x < image.width() ? image.PixelColour(x, y) : kEmptyColour;
}

}  // namespace sprites

#endif  // SPRITES_PIXEL_CLASS_H_
