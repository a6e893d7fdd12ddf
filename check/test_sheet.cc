/*
 * Builds images for the checker's tests. TestSheet holds a grid of 8-bit colours and alphas,
 * encodes it as a PNG in memory, and decodes it with the same decoder the checker uses; CheckSheet
 * then runs the tile or sprite check on the decoded image. Kinds lists PNG colour types and bit
 * depths, each plain and interlaced. SheetMaker draws sample values for one Kind from its seeded
 * generator, and palette values fill palette_ as they are made, so every value must be made before
 * Layout copies that palette.
 */
#include "check/test_sheet.h"

#include <algorithm>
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
  // When every alpha is 255 the sheet is written as RGB, and alpha is dropped.
  for (uint8_t a : alpha) any_alpha |= a != 255;
  if (!any_alpha) return testing_util::RgbPng(width, height, colours);
  testing_util::PngLayout layout;
  layout.width = width;
  layout.height = height;
  // PNG colour type 6 is RGBA, so each pixel gets four samples in red, green, blue, alpha order.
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
  // A sheet that fails to decode throws, which stops the test at that point.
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

std::string Name(const Kind& kind) {
  return "type " + std::to_string(kind.colourType) + ", depth " +
         std::to_string(kind.bitDepth) +
         (kind.interlaced ? ", interlaced" : "") + (kind.trns ? ", tRNS" : "");
}

std::vector<Kind> Kinds() {
  std::vector<Kind> kinds;
  const struct {
    int type;
    std::vector<int> depths;
  } types[] = {{0, {1, 2, 4, 8, 16}},
               {2, {8, 16}},
               {3, {1, 2, 4, 8}},
               {4, {8, 16}},
               {6, {8, 16}}};
  for (const auto& type : types) {
    for (int depth : type.depths) {
      kinds.push_back({type.type, depth, false, false});
      // Only the interlaced entry of grey, RGB and palette types (below 4) gets tRNS. For example,
      // type 0 at depth 1 gives {0, 1, plain, no tRNS} and {0, 1, interlaced, tRNS}; the 15 type
      // and depth pairs give 30 kinds.
      kinds.push_back({type.type, depth, true, type.type < 4});
    }
  }
  return kinds;
}

namespace {

// Samples per pixel for a PNG colour type; the default case covers type 6.
int Channels(int colour_type) {
  switch (colour_type) {
    case 0:
    case 3:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    default:
      return 4;
  }
}

}  // namespace

Value SheetMaker::RandomValue() {
  Value value;
  if (kind_.colourType == 3) {
    value.push_back(PaletteIndex(random_() & 0xFFFFFF));
    return value;
  }
  // For depth 4, top is 15, so each sample is drawn from 0 to 15.
  const int top = (1 << kind_.bitDepth) - 1;
  // Types with alpha draw one channel fewer here, and Alpha() supplies the last one.
  const int colour_channels = kind_.colourType >= 4
                                  ? Channels(kind_.colourType) - 1
                                  : Channels(kind_.colourType);
  for (int c = 0; c < colour_channels; ++c) {
    value.push_back(static_cast<uint16_t>(random_() % (top + 1)));
  }
  if (kind_.colourType >= 4) value.push_back(Alpha());
  return value;
}

Value SheetMaker::FromColour(int red, int green, int blue) {
  Value value;
  const bool sixteen = kind_.bitDepth == 16;
  auto sample = [sixteen](int v) {
    // At depth 16, multiplying by 257 maps 255 to 65535 and 0 to 0.
    return static_cast<uint16_t>(sixteen ? v * 257 : v);
  };
  if (kind_.colourType == 3) {
    value.push_back(PaletteIndex(ColourFrom(red, green, blue)));
    return value;
  }
  if (kind_.colourType == 0 || kind_.colourType == 4) {
    value.push_back(sample(red));
  } else {
    value = {sample(red), sample(green), sample(blue)};
  }
  if (kind_.colourType >= 4) value.push_back(Alpha());
  return value;
}

testing_util::PngLayout SheetMaker::Layout(
    int width, int height, const std::vector<Value>& pixels) const {
  testing_util::PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.colourType = kind_.colourType;
  layout.bitDepth = kind_.bitDepth;
  layout.interlaced = kind_.interlaced;
  for (const Value& value : pixels) {
    layout.samples.insert(layout.samples.end(), value.begin(), value.end());
  }
  if (kind_.colourType == 3) {
    layout.palette = palette_;
    // Room for every index the depth allows.
    layout.palette.resize(size_t{1} << kind_.bitDepth, 0);
    if (layout.palette.size() > 256) layout.palette.resize(256);
    if (kind_.trns) layout.paletteAlpha = {0, 128};
  } else if (kind_.trns) {
    layout.hasKey = true;  // (0, 0, 0): black pixels turn clear
  }
  return layout;
}

uint16_t SheetMaker::Alpha() {
  const int top = (1 << kind_.bitDepth) - 1;
  // About one value in three is fully transparent; the rest are opaque.
  return static_cast<uint16_t>(random_() % 3 == 0 ? 0 : top);
}

uint16_t SheetMaker::PaletteIndex(Colour colour) {
  for (size_t i = 0; i < palette_.size(); ++i) {
    if (palette_[i] == colour) return static_cast<uint16_t>(i);
  }
  const size_t room = std::min<size_t>(size_t{1} << kind_.bitDepth, 256);
  // Once the palette is full, a new colour is not added and gets index 0. At depth 1, the third
  // distinct colour reuses entry 0.
  if (palette_.size() == room) return 0;
  palette_.push_back(colour);
  return static_cast<uint16_t>(palette_.size() - 1);
}

}  // namespace check_test
