// The attribute byte of a character cell, built from the cell's clear and
// set colours and taken apart again: two colour fields of green, red and
// blue bits and one bright bit that both colours share.
#ifndef TILES_ATTRIBUTE_H_
#define TILES_ATTRIBUTE_H_

#include <cstdint>

#include "common/colour.h"

namespace tiles {

using common::Colour;

// The cell's two colours by their part: the clear colour's pixels are 0
// bits and it fills the high colour field, the set colour's pixels are 1
// bits and it fills the low one.
struct ClearAndSet {
  Colour clear;
  Colour set;
};

// The green (4), red (2) and blue (1) bits of one colour field: each
// component above 127 sets its bit. 0 is the screen's black.
uint8_t ColourBits(Colour c);

// Some component above 191: the cell's shared bright bit is set.
bool IsBright(Colour c);

// Bit 6 bright, bits 5-3 the clear colour's field, bits 2-0 the set
// colour's; bit 7 is always 0.
uint8_t AttributeByte(const ClearAndSet& colours);

// What one colour field lights on the screen.
struct ColourField {
  bool green;
  bool red;
  bool blue;
};

// An attribute byte taken apart.
struct AttributeFields {
  ColourField clear;
  ColourField set;
  bool bright;
};
AttributeFields DecodeAttribute(uint8_t attribute);

// The screen's two levels of a lit component: in a plain cell and in a
// bright one.
constexpr int kPlainLevel = 0xD7;
constexpr int kBrightLevel = 0xFF;

// The colour the screen shows for a colour field's bits (ColourBits) in a
// cell of the given brightness: each lit component at kBrightLevel when the
// cell is bright, at kPlainLevel when it is plain.
Colour ScreenColour(uint8_t bits, bool bright);
Colour ScreenColour(const ColourField& field, bool bright);

}  // namespace tiles

#endif  // TILES_ATTRIBUTE_H_
