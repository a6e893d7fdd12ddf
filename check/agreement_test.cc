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

using check_test::Kind;
using check_test::Kinds;
using check_test::Name;
using check_test::SheetMaker;
using check_test::Value;
using common::Decimal;
using common::Hexadecimal;
using testing_util::PngLayout;

// A sheet checked, and converted by the converter's whole run in memory.
struct CheckedAndConverted {
  Report report;
  // The decoded sheet, from which the sprite test reads the colour at the first error.
  common::Image image;
  testing_util::MemoryRun run;
};

// Encodes the layout and decodes it for the checker, then runs the converter on the same bytes as
// sheet.png in a memory world; a failed ASSERT_EQ returns only from this helper and leaves the
// report and run unfilled.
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
  // Flags follow the file name, as on the converter's command line.
  parameters.insert(parameters.end(), flags.begin(), flags.end());
  both->run = testing_util::RunInMemory(
      kind == SheetKind::kTiles ? tiles::Cellhew() : sprites::Glyphwright(),
      parameters, &world);
}

// The converter's report of the checker's first error.
std::string TileReportOf(const Report& report) {
  // Rebuilds only the first error, so the report must hold at least one; the cell is given row
  // first, so an error at pixel (17, 9) reads 1,2.
  const Finding& first = report.errors[0];
  std::string text =
      "Detected more then 2 colors per char at: " + Decimal(first.y / 8) + "," +
      Decimal(first.x / 8) + "\ncolors " + Decimal(first.colourCount) + "\n";
  // One line per colour, with its index, hexadecimal colour and pixel count, in the order
  // ColoursOf gives.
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
          // About one cell in 30 draws three values and the rest one or two; each pixel picks one
          // of them at random, so a cell shows at most n.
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
      // A sheet the checker passes must convert with status 0; the console is printed when it does
      // not.
      if (both.report.errors.empty()) {
        ++without_errors;
        EXPECT_EQ(both.run.exitStatus, 0) << both.run.console;
      } else {
        ++with_errors;
        EXPECT_EQ(both.run.exitStatus, 1);
        // The console must be exactly the loading line followed by the rebuilt report.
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
        // About one row in six gets a marker in column 0.
        const bool marker_row = maker.random()() % 6 == 0;
        for (int x = 0; x < width; ++x) {
          const int* c = kColours[maker.random()() % kUsual];
          // Column 0 of a marker row takes the ninth colour as its marker.
          if (x == 0 && marker_row) c = kColours[8];
          // About one pixel in 160 may become any of the eleven colours, including the
          // near-threshold ones.
          if (maker.random()() % 160 == 0) {
            c = kColours[maker.random()() % std::size(kColours)];
          }
          pixels[y * width + x] = maker.FromColour(c[0], c[1], c[2]);
        }
      }
      common::RunOptions options;
      // The three low bits of the seed pick the trims, so seeds 1 to 8 cover all eight
      // combinations: seed 8 has none and seed 7 has all three.
      options.cutRight = seed & 1;
      options.cutUp = seed & 2;
      options.andOr = seed & 4;
      std::vector<std::string> flags;
      // Each option adds its flag, each spelled in a different letter case.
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
        // The expected last line names the colour the decoded image holds at the checker's first
        // error, then its x,y.
        const std::string line =
            "wrong color " +
            Hexadecimal(both.image.PixelColour(first.x, first.y)) + " at " +
            Decimal(first.x) + "," + Decimal(first.y) + "\n";
        const std::string& console = both.run.console;
        ASSERT_GE(console.size(), line.size());
        // Only the end of the console must match the line; what comes before it is not checked.
        EXPECT_EQ(console.substr(console.size() - line.size()), line);
      }
    }
  }
  // Each outcome must occur more than 20 times across the eight seeds of every kind.
  EXPECT_GT(with_errors, 20);
  EXPECT_GT(without_errors, 20);
}

}  // namespace
}  // namespace check
