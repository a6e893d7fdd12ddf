/*
 * Packs a cell's clear and set colours into one attribute byte and unpacks the byte into colour
 * fields and the screen colours they show. Each colour component above 127 sets a green, red or
 * blue bit, and one bright bit is shared by both colours.
 */
#include "tiles/attribute.h"

namespace tiles {

using common::BlueOf;
using common::GreenOf;
using common::RedOf;

namespace {

constexpr uint8_t kGreenBit = 4;
constexpr uint8_t kRedBit = 2;
constexpr uint8_t kBlueBit = 1;
constexpr int kClearShift = 3;  // the clear colour's field, above the set's
constexpr uint8_t kBrightBit = 0x40;

ColourField FieldOf(uint8_t bits) {
  return {(bits & kGreenBit) != 0, (bits & kRedBit) != 0,
          (bits & kBlueBit) != 0};
}

}  // namespace

uint8_t ColourBits(Colour c) {
  return static_cast<uint8_t>((GreenOf(c) > 127 ? kGreenBit : 0) |
                              (RedOf(c) > 127 ? kRedBit : 0) |
                              (BlueOf(c) > 127 ? kBlueBit : 0));
}

bool IsBright(Colour c) {
  return RedOf(c) > 191 || GreenOf(c) > 191 || BlueOf(c) > 191;
}

uint8_t AttributeByte(const ClearAndSet& colours) {
  uint8_t attribute =
      static_cast<uint8_t>(ColourBits(colours.clear) << kClearShift) |
      ColourBits(colours.set);
  // Either colour above 191 brightens the whole cell. For white clear over black set, white's bits
  // 7 shifted by 3 give 0x38, and the bright bit then makes it 0x78.
  if (IsBright(colours.clear) || IsBright(colours.set)) attribute |= kBrightBit;
  return attribute;
}

AttributeFields DecodeAttribute(uint8_t attribute) {
  // Shifting right by 3 brings the clear field down to bits 2-0. The bright bit then lands on bit
  // 3, which FieldOf's masks drop.
  return {FieldOf(static_cast<uint8_t>(attribute >> kClearShift)),
          FieldOf(attribute), (attribute & kBrightBit) != 0};
}

Colour ScreenColour(uint8_t bits, bool bright) {
  const int level = bright ? kBrightLevel : kPlainLevel;
  return common::ColourFrom((bits & kRedBit) != 0 ? level : 0,
                            (bits & kGreenBit) != 0 ? level : 0,
                            (bits & kBlueBit) != 0 ? level : 0);
}

Colour ScreenColour(const ColourField& field, bool bright) {
  return ScreenColour(static_cast<uint8_t>((field.green ? kGreenBit : 0) |
                                           (field.red ? kRedBit : 0) |
                                           (field.blue ? kBlueBit : 0)),
                      bright);
}

}  // namespace tiles
