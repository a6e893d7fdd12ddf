// The format to store a changed image in and its PNG: the file's own kind
// of PNG wherever the changed colours allow, and every colour read back as it
// was stored.
#include "common/png_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/png_decoder.h"
#include "common/png_encoder.h"
#include "testing/test_util.h"

namespace common {
namespace {

using common::ColourFrom;
using common::Image;
using testing_util::PngLayout;

// Reads the PNG held in a string back into an image and the format it was stored in; the fourth
// argument of DecodePng is passed as null.
common::Status Decode(const std::string& png, Image* image, PngFormat* format) {
  return common::DecodePng(reinterpret_cast<const uint8_t*>(png.data()),
                           png.size(), image, nullptr, format);
}

// A 4 x 2 sheet: eight samples (grey, palette) or pixels of the channels.
PngLayout Sheet(int colour_type, int depth, std::vector<uint16_t> samples) {
  // The samples go one per pixel for grey and palette sheets, and one per channel otherwise, so an
  // RGB sheet takes 24 samples and a grey-with-alpha sheet 16.
  PngLayout layout;
  layout.width = 4;
  layout.height = 2;
  layout.colourType = colour_type;
  layout.bitDepth = depth;
  layout.samples = std::move(samples);
  return layout;
}

// Each 8-bit channel goes in the high byte and low in the low byte; red 0x30 with low 0x55 gives
// 0x3055.
std::vector<uint16_t> Rgb16(const std::vector<Colour>& colours, int low) {
  std::vector<uint16_t> samples;
  for (Colour c : colours) {
    for (int v : {common::RedOf(c), common::GreenOf(c), common::BlueOf(c)}) {
      samples.push_back(static_cast<uint16_t>(v << 8 | low));
    }
  }
  return samples;
}

// colourType, bitDepth and hasKey are what FormatToStore must choose. keepTransparency is set only
// by the case of fully transparent palette pixels.
struct Case {
  std::string name;
  PngLayout sheet;
  std::vector<std::pair<int, Colour>> changes;  // pixel index, new colour
  int colourType;
  int bitDepth;
  bool samePalette;  // palette sheets: the palette as it was
  bool alphaKept;    // every pixel's alpha as it was
  bool hasKey;
  bool keepTransparency = false;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const Colour kRed = 0x0000FF, kYellow = 0x00FFFF, kGrey = 0x555555;

  // Pixel 3 holds entry 3 and turns yellow, which is entry 2, so the palette and the depth of 4
  // stay.
  PngLayout palette = Sheet(3, 4, {0, 1, 2, 3, 0, 1, 2, 2});
  palette.palette = {0x000000, 0xFFFFFF, kYellow, 0x0000AA};
  cases.push_back({"palette, colours of its own",
                   palette,
                   {{3, kYellow}},
                   3,
                   4,
                   true,
                   true,
                   false});
  // Two bits address just these four entries, so adding red's fifth entry needs a depth of 4.
  PngLayout full = palette;
  full.bitDepth = 2;
  cases.push_back({"palette of 2 bits, a colour added",
                   full,
                   {{3, kRed}},
                   3,
                   4,
                   false,
                   true,
                   false});
  // Pixel 0 (entry 0, alpha 0) turns white, whose only entry is opaque, and pixel 3 (alpha 128)
  // turns yellow, also opaque only. Both take the nearest alpha, so alpha is not kept.
  PngLayout alpha = palette;
  alpha.paletteAlpha = {0, 255, 255, 128};
  cases.push_back(
      {"palette with alpha: the entry of the colour nearest in "
       "alpha",
       alpha,
       {{3, kYellow}, {0, 0xFFFFFF}},
       3,
       4,
       true,
       false,
       false});
  // Every entry has two equal channels and a third of 7, which red never matches, and the 256
  // entries leave no room, so the sheet becomes 8-bit RGB.
  PngLayout many = Sheet(3, 8, {0, 1, 2, 3, 4, 5, 6, 7});
  for (int i = 0; i < 256; ++i) many.palette.push_back(ColourFrom(i, i, 7));
  cases.push_back(
      {"palette without room", many, {{3, kRed}}, 2, 8, false, true, false});
  PngLayout transparent = palette;
  transparent.paletteAlpha = {0};  // black transparent, the rest opaque
  // Pixel 0 is transparent and turns 0x0000AA, whose only entry is opaque. Pixel 5 is opaque and
  // turns black, whose only entry is transparent. Each needs a new entry, giving six, which still
  // fit 4 bits.
  cases.push_back({"palette, fully transparent pixels stay so",
                   transparent,
                   {{0, 0x0000AA}, {5, 0x000000}},
                   3,
                   4,
                   false,
                   true,
                   false,
                   true});

  // At 2 bits the levels are 0, 85, 170 and 255, and 0xAAAAAA is 170, level 2.
  cases.push_back({"grey of 2 bits",
                   Sheet(0, 2, {0, 1, 2, 3, 3, 2, 1, 0}),
                   {{1, 0xAAAAAA}},
                   0,
                   2,
                   false,
                   true,
                   false});
  // 0x11 is 17, the step of depth 4 but not a multiple of 85, so the depth rises.
  cases.push_back({"grey of 2 bits, a finer grey",
                   Sheet(0, 2, {0, 1, 2, 3, 3, 2, 1, 0}),
                   {{1, 0x111111}},
                   0,
                   4,
                   false,
                   true,
                   false});
  cases.push_back({"grey, a red",
                   Sheet(0, 8, {0, 1, 2, 3, 4, 5, 6, 7}),
                   {{2, kRed}},
                   2,
                   8,
                   false,
                   true,
                   false});
  // 0x555555 is grey at 8 bits, so the 16-bit grey sheet stays grey at depth 8.
  cases.push_back({"grey of 16 bits",
                   Sheet(0, 16, {0, 0x1234, 0xFFFF, 0x8000, 0, 0, 0, 1}),
                   {{4, kGrey}},
                   0,
                   8,
                   false,
                   true,
                   false});
  // The key makes black pixels (sample 0) transparent.
  PngLayout keyed = Sheet(0, 1, {0, 1, 1, 0, 1, 1, 1, 1});
  keyed.hasKey = true;
  keyed.keyRed = 0;
  // Opaque white pixel 1 turns black, the key colour, so the key can no longer tell the pixels
  // apart and alpha is needed.
  cases.push_back({"grey of 1 bit with a key",
                   keyed,
                   {{1, 0x000000}},
                   4,
                   8,
                   false,
                   true,
                   false});
  // Pixel 0 is already black and transparent, so the key still holds.
  cases.push_back({"grey of 1 bit with a key that still holds",
                   keyed,
                   {{0, 0x000000}},
                   0,
                   1,
                   false,
                   true,
                   true});
  // Pairs of grey and alpha, e.g. pixel 1 is grey 90 with alpha 0.
  PngLayout grey_alpha =
      Sheet(4, 8, {0, 255, 90, 0, 90, 255, 255, 7, 1, 1, 2, 2, 3, 3, 4, 4});
  cases.push_back(
      {"grey with alpha", grey_alpha, {{2, 0}}, 4, 8, false, true, false});
  cases.push_back({"grey with alpha, a red",
                   grey_alpha,
                   {{2, kRed}},
                   6,
                   8,
                   false,
                   true,
                   false});

  const std::vector<Colour> colours = {0x000000, 0x102030, kYellow, kRed,
                                       0x102030, 0x102030, 0,       0};
  // The low byte of 0x55 leaves each high byte as the colour the 8-bit format keeps.
  PngLayout rgb = Sheet(2, 16, Rgb16(colours, 0x55));
  cases.push_back(
      {"RGB of 16 bits", rgb, {{0, kRed}}, 2, 8, false, true, false});
  // Pixels 1, 4 and 5 match the key exactly, so they read transparent.
  PngLayout rgb_keyed = rgb;
  rgb_keyed.hasKey = true;
  rgb_keyed.keyRed = 0x3055;  // 0x102030: red 0x30, green 0x20, blue 0x10
  rgb_keyed.keyGreen = 0x2055;
  rgb_keyed.keyBlue = 0x1055;
  cases.push_back({"RGB with a key that still holds",
                   rgb_keyed,
                   {{0, kRed}},
                   2,
                   8,
                   false,
                   true,
                   true});
  // Opaque pixel 0 now has the key colour, so a key can't mark only the transparent pixels and the
  // format becomes RGB with alpha.
  cases.push_back({"RGB with a key that no longer holds",
                   rgb_keyed,
                   {{0, 0x102030}},
                   6,
                   8,
                   false,
                   true,
                   false});
  PngLayout low_differs = rgb_keyed;
  // Index 15 is pixel 5's first sample. It is now opaque in 16 bits yet equals the key at 8 bits,
  // so no change is needed to force alpha.
  low_differs.samples[3 * 5] = 0x3000;  // its high bytes are the key's
  cases.push_back({"RGB of 16 bits, a key only 16 bits tell",
                   low_differs,
                   {},
                   6,
                   8,
                   false,
                   true,
                   false});
  std::vector<uint16_t> rgba;
  for (size_t i = 0; i < colours.size(); ++i) {
    for (int v : {common::RedOf(colours[i]), common::GreenOf(colours[i]),
                  common::BlueOf(colours[i])}) {
      rgba.push_back(static_cast<uint16_t>(v));
    }
    // The alphas run 0, 30, …, 210, one per pixel.
    rgba.push_back(static_cast<uint16_t>(i * 30));
  }
  PngLayout interlaced = Sheet(6, 8, rgba);
  interlaced.interlaced = true;
  cases.push_back({"RGB with alpha, interlaced",
                   interlaced,
                   {{7, kYellow}},
                   6,
                   8,
                   false,
                   true,
                   false});
  return cases;
}

TEST(FormatToStore, TheSheetsOwnWhereTheColoursAllow) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Image image;
    PngFormat sheet;
    ASSERT_EQ(Decode(testing_util::EncodePng(c.sheet), &image, &sheet),
              common::Status::kOk);
    Image repaired;
    ASSERT_TRUE(repaired.CopyFrom(image));
    // A pixel index is turned into x and y on the 4-wide sheet; 5 is (1, 1).
    for (const auto& [pixel, colour] : c.changes) {
      repaired.SetPixelColour(pixel % 4, pixel / 4, colour);
    }
    const PngFormat format = FormatToStore(repaired, sheet, c.keepTransparency);
    EXPECT_EQ(format.colourType, c.colourType);
    EXPECT_EQ(format.bitDepth, c.bitDepth);
    EXPECT_EQ(format.interlaced, c.sheet.interlaced);
    EXPECT_EQ(format.hasKey, c.hasKey);
    // Palettes are compared only where the case expects the sheet's palette to survive.
    if (c.samePalette) {
      EXPECT_EQ(format.palette, sheet.palette);
      EXPECT_EQ(format.paletteAlpha, sheet.paletteAlpha);
    }

    std::string png;
    // Encoding and decoding again shows the encoder stores exactly the chosen format and every
    // colour the changed image holds.
    ASSERT_TRUE(common::EncodePng(repaired, format, c.keepTransparency, &png));
    Image read;
    PngFormat written;
    ASSERT_EQ(Decode(png, &read, &written), common::Status::kOk);
    EXPECT_EQ(written.colourType, format.colourType);
    EXPECT_EQ(written.bitDepth, format.bitDepth);
    EXPECT_EQ(written.interlaced, format.interlaced);
    EXPECT_EQ(written.palette, format.palette);
    EXPECT_EQ(written.paletteAlpha, format.paletteAlpha);
    EXPECT_EQ(written.hasKey, format.hasKey);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(read.PixelColour(x, y), repaired.PixelColour(x, y))
            << x << "," << y;
        // Alpha is skipped where a palette entry of the nearest alpha stood in.
        if (c.alphaKept) {
          EXPECT_EQ(read.PixelAlpha(x, y), repaired.PixelAlpha(x, y))
              << x << "," << y;
        }
      }
    }
  }
}

TEST(PaletteIndex, TheEntryOfTheColourNearestInAlpha) {
  PngFormat format;
  format.colourType = PngFormat::kPalette;
  // Entry 4 lies beyond the transparency chunk, so it is opaque like entry 1.
  format.palette = {0x000000, 0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF};
  format.paletteAlpha = {0, 255, 100, 100};
  PaletteIndex index(format, false);
  PaletteIndex keeping(format, true);
  // The entry, and the entry as fully transparent as the pixel, or not.
  const struct {
    Colour colour;
    int alpha;
    int entry;
    int keepingTransparency;
  } kCases[] = {
      {0, 0, 0, 0},          {0, 40, 0, 2},           {0, 60, 2, 2},
      {0, 255, 2, 2},        {0xFFFFFF, 0, 1, -1},    {0xFFFFFF, 255, 1, 1},
      {0x0000FF, 0, -1, -1}, {0x0000FF, 255, -1, -1}, {0, 60, 2, 2}};
  for (const auto& c : kCases) {
    EXPECT_EQ(index.Of(c.colour, static_cast<uint8_t>(c.alpha)), c.entry)
        << c.colour << " " << c.alpha;
    EXPECT_EQ(keeping.Of(c.colour, static_cast<uint8_t>(c.alpha)),
              c.keepingTransparency)
        << c.colour << " " << c.alpha;
  }
  // Many colours: the table grows and forgets nothing.
  for (int round = 0; round < 2; ++round) {
    for (uint32_t i = 0; i < 5000; ++i) {
      ASSERT_EQ(index.Of(0x100 + i, 255), PaletteIndex::kNoEntry);
    }
    EXPECT_EQ(index.Of(0, 60), 2);
  }
}

}  // namespace
}  // namespace common
