// The checker against the converters, in memory, on generated sheets of
// every PNG kind: its first error is the converter's error report, and a
// sheet without errors converts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "check/report.h"
#include "check/sprite_check.h"
#include "check/test_sheet.h"
#include "check/tile_check.h"
#include "common/png_decoder.h"
#include "common/text_format.h"
#include "sprites/glyphwright.h"
#include "testing/memory_world.h"
#include "testing/test_util.h"
#include "tiles/cellhew.h"

namespace check {
namespace {

using common::Decimal;
using common::Hexadecimal;
using testing_util::PngLayout;

struct Kind {
  int colourType;
  int bitDepth;
  bool interlaced;
  bool trns;
};

std::string Name(const Kind& kind) {
  return "type " + std::to_string(kind.colourType) + ", depth " +
         std::to_string(kind.bitDepth) +
         (kind.interlaced ? ", interlaced" : "") + (kind.trns ? ", tRNS" : "");
}

// Every colour type and bit depth, some interlaced or with a tRNS chunk.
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
      kinds.push_back({type.type, depth, true, type.type < 4});
    }
  }
  return kinds;
}

int Channels(int colourType) {
  switch (colourType) {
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

// A sample value of the kind: components of a colour, or an index.
using Value = std::vector<uint16_t>;

// Sheets drawn from a handful of values of the kind, each pixel one of them.
class SheetMaker {
 public:
  SheetMaker(const Kind& kind, unsigned seed) : kind_(kind), random_(seed) {}

  // A random sample of the kind: any value the depth allows.
  Value RandomValue() {
    Value value;
    const int top = (1 << kind_.bitDepth) - 1;
    const int colour_channels = kind_.colourType == 3 ? 1
                                : kind_.colourType >= 4
                                    ? Channels(kind_.colourType) - 1
                                    : Channels(kind_.colourType);
    for (int c = 0; c < colour_channels; ++c) {
      value.push_back(static_cast<uint16_t>(random_() % (top + 1)));
    }
    if (kind_.colourType >= 4) value.push_back(Alpha());
    return value;
  }

  // A sample for an 8-bit colour (red, green, blue), grey where the kind
  // has no colour: the red component, as a grey level.
  Value FromColour(int red, int green, int blue) {
    Value value;
    const bool sixteen = kind_.bitDepth == 16;
    auto sample = [sixteen](int v) {
      return static_cast<uint16_t>(sixteen ? v * 257 : v);
    };
    if (kind_.colourType == 3) {
      value.push_back(PaletteIndex(check_test::ColourFrom(red, green, blue)));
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

  PngLayout Layout(int width, int height, const std::vector<Value>& pixels) {
    PngLayout layout;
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
      layout.hasTrnsColour = true;  // (0, 0, 0): black pixels turn clear
    }
    return layout;
  }

  std::mt19937& random() { return random_; }

 private:
  uint16_t Alpha() {
    const int top = (1 << kind_.bitDepth) - 1;
    return static_cast<uint16_t>(random_() % 3 == 0 ? 0 : top);
  }

  uint16_t PaletteIndex(common::Colour colour) {
    for (size_t i = 0; i < palette_.size(); ++i) {
      if (palette_[i] == colour) return static_cast<uint16_t>(i);
    }
    const size_t room = std::min<size_t>(size_t{1} << kind_.bitDepth, 256);
    if (palette_.size() == room) return 0;
    palette_.push_back(colour);
    return static_cast<uint16_t>(palette_.size() - 1);
  }

  Kind kind_;
  std::mt19937 random_;
  std::vector<common::Colour> palette_;
};

// A sheet checked, and converted by the converter's whole run in memory.
struct CheckedAndConverted {
  Report report;
  common::Image image;
  testing_util::MemoryRun run;
};

void CheckAndConvert(const PngLayout& layout, SheetKind kind,
                     const common::RunOptions& options,
                     const std::vector<std::string>& flags,
                     CheckedAndConverted* both) {
  const std::string png = testing_util::EncodePng(layout);
  ASSERT_EQ(common::DecodePng(reinterpret_cast<const uint8_t*>(png.data()),
                              png.size(), &both->image),
            common::Status::kOk);
  if (kind == SheetKind::kTiles) {
    CheckTiles(both->image, &both->report, nullptr);
  } else {
    CheckSprites(both->image, options, &both->report);
  }
  testing_util::MemoryWorld world;
  world.AddFile("sheet.png", png);
  std::vector<std::string> parameters = {"sheet.png"};
  parameters.insert(parameters.end(), flags.begin(), flags.end());
  both->run = testing_util::RunInMemory(
      kind == SheetKind::kTiles ? tiles::Cellhew() : sprites::Glyphwright(),
      parameters, &world);
}

// The converter's report of the checker's first error.
std::string TileReportOf(const Report& report) {
  const Finding& first = report.errors[0];
  std::string text =
      "Detected more then 2 colors per char at: " + Decimal(first.y / 8) + "," +
      Decimal(first.x / 8) + "\ncolors " + Decimal(first.colourCount) + "\n";
  for (size_t k = 0; k < first.colourCount; ++k) {
    text += Decimal(k) + " " + Hexadecimal(report.ColoursOf(first)[k].colour) +
            " " + Decimal(report.ColoursOf(first)[k].pixels) + "\n";
  }
  return text;
}

TEST(Agreement, TileSheetsOfEveryPngKind) {
  int with_errors = 0;
  int without_errors = 0;
  for (const Kind& kind : Kinds()) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(Name(kind) + ", seed " + std::to_string(seed));
      SheetMaker maker(kind, seed);
      // 40 x 24: 5 x 3 cells; a cell holds one to three of its own values.
      const int width = 40;
      const int height = 24;
      std::vector<Value> pixels(width * height);
      for (int cy = 0; cy < 3; ++cy) {
        for (int cx = 0; cx < 5; ++cx) {
          const int n =
              maker.random()() % 30 == 0 ? 3 : 1 + maker.random()() % 2;
          std::vector<Value> values;
          for (int i = 0; i < n; ++i) values.push_back(maker.RandomValue());
          for (int p = 0; p < 64; ++p) {
            pixels[(cy * 8 + p / 8) * width + cx * 8 + p % 8] =
                values[maker.random()() % n];
          }
        }
      }
      CheckedAndConverted both;
      CheckAndConvert(maker.Layout(width, height, pixels), SheetKind::kTiles,
                      {}, {}, &both);
      if (both.report.errors.empty()) {
        ++without_errors;
        EXPECT_EQ(both.run.exitStatus, 0) << both.run.console;
      } else {
        ++with_errors;
        EXPECT_EQ(both.run.exitStatus, 1);
        EXPECT_EQ(both.run.console,
                  "Loading file sheet.png\n" + TileReportOf(both.report));
      }
    }
  }
  // Both outcomes were met often.
  EXPECT_GT(with_errors, 20);
  EXPECT_GT(without_errors, 20);
}

TEST(Agreement, SpriteSheetsOfEveryPngKindAndEveryTrim) {
  // Colours around every threshold: dark, light, empty, marker, none.
  const int kColours[][3] = {{0, 0, 0},       {255, 255, 255}, {255, 0, 0},
                             {128, 126, 126}, {126, 126, 126}, {128, 128, 128},
                             {127, 127, 127}, {255, 255, 0},   {0, 255, 0},
                             {62, 128, 62},   {63, 255, 0}};
  constexpr int kUsual = 4;  // the first four are what sprites are made of
  int with_errors = 0;
  int without_errors = 0;
  for (const Kind& kind : Kinds()) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(Name(kind) + ", seed " + std::to_string(seed));
      SheetMaker maker(kind, seed);
      const int width = 12 + static_cast<int>(seed % 3) * 6;  // 12, 18, 24
      const int height = 24;
      std::vector<Value> pixels(width * height);
      for (int y = 0; y < height; ++y) {
        const bool marker_row = maker.random()() % 6 == 0;
        for (int x = 0; x < width; ++x) {
          const int* c = kColours[maker.random()() % kUsual];
          if (x == 0 && marker_row) c = kColours[8];
          if (maker.random()() % 160 == 0) {
            c = kColours[maker.random()() % std::size(kColours)];
          }
          pixels[y * width + x] = maker.FromColour(c[0], c[1], c[2]);
        }
      }
      common::RunOptions options;
      options.cutRight = seed & 1;
      options.cutUp = seed & 2;
      options.andOr = seed & 4;
      std::vector<std::string> flags;
      if (options.cutRight) flags.push_back("/CUTRIGHT");
      if (options.cutUp) flags.push_back("/cutup");
      if (options.andOr) flags.push_back("/AndOr");
      CheckedAndConverted both;
      CheckAndConvert(maker.Layout(width, height, pixels), SheetKind::kSprites,
                      options, flags, &both);
      if (both.report.errors.empty()) {
        ++without_errors;
        EXPECT_EQ(both.run.exitStatus, 0) << both.run.console;
      } else {
        ++with_errors;
        EXPECT_EQ(both.run.exitStatus, 1);
        const Finding& first = both.report.errors[0];
        const std::string line =
            "wrong color " +
            Hexadecimal(both.image.PixelColour(first.x, first.y)) + " at " +
            Decimal(first.x) + "," + Decimal(first.y) + "\n";
        const std::string& console = both.run.console;
        ASSERT_GE(console.size(), line.size());
        EXPECT_EQ(console.substr(console.size() - line.size()), line);
      }
    }
  }
  EXPECT_GT(with_errors, 20);
  EXPECT_GT(without_errors, 20);
}

}  // namespace
}  // namespace check
