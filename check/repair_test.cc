// The repair as a whole, on generated sheets of every kind of PNG (palette,
// grey, RGB, with alpha or a transparency chunk, 16-bit, interlaced), run in
// memory as sheetcheck --fix runs: the repaired sheet checks without errors
// and converts; no pixel outside what was repaired changes; a repaired
// sheet repaired again stays as it is; a palette sheet keeps its palette;
// and each cell keeps a pair of least error, as a brute force finds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "check/colour_distance.h"
#include "check/run_check.h"
#include "check/screen_reference.h"
#include "check/test_sheet.h"
#include "common/png_decoder.h"
#include "sprites/glyphwright.h"
#include "testing/ball_sheet.h"
#include "testing/drawn_sheets.h"
#include "testing/memory_world.h"
#include "testing/png_suite.h"
#include "testing/test_util.h"
#include "tiles/cell_analysis.h"
#include "tiles/cellhew.h"
#include "tiles/colour_tally.h"

namespace check {
namespace {

using common::ColourFrom;
using common::Image;
using common::PngFormat;
using testing_util::PngLayout;

using check_test::Kind;
using check_test::SheetMaker;
using check_test::Value;

// A tile sheet of 44 x 28 pixels, 5 x 3 cells and a remainder: each cell of
// one to eight values of the kind, mostly its first, as a drawn cell is; the
// pixels outside the cells of any.
PngLayout TileSheet(SheetMaker* maker) {
  const int width = 44, height = 28;
  std::vector<Value> pixels(static_cast<size_t>(width) * height);
  for (int cy = 0; cy < 4; ++cy) {
    for (int cx = 0; cx < 6; ++cx) {
      std::vector<Value> own(1 + maker->random()() % 8);
      for (Value& value : own) value = maker->RandomValue();
      for (int y = cy * 8; y < std::min(cy * 8 + 8, height); ++y) {
        for (int x = cx * 8; x < std::min(cx * 8 + 8, width); ++x) {
          pixels[y * width + x] = maker->random()() % 3 == 0
                                      ? own[maker->random()() % own.size()]
                                      : own[0];
        }
      }
    }
  }
  return maker->Layout(width, height, pixels);
}

// A sprite sheet of 21 x 30 pixels: mostly the classes, a marker in column
// 0 now and then, and colours around every threshold, of no class among
// them.
PngLayout SpriteSheet(SheetMaker* maker) {
  const int kColours[][3] = {{0, 0, 0},       {255, 255, 255}, {255, 0, 0},
                             {0, 255, 0},     {63, 255, 0},    {255, 255, 0},
                             {127, 127, 127}, {128, 126, 126}, {126, 126, 126},
                             {0, 100, 0},     {127, 0, 0},     {30, 60, 90}};
  const int width = 21, height = 30;
  std::vector<Value> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int* c = kColours[maker->random()() % 5 != 0
                                  ? maker->random()() % 3
                                  : maker->random()() % std::size(kColours)];
      if (x == 0 && maker->random()() % 6 == 0) c = kColours[3];  // a marker
      pixels[y * width + x] = maker->FromColour(c[0], c[1], c[2]);
    }
  }
  return maker->Layout(width, height, pixels);
}

struct Decoded {
  Image image;
  PngFormat format;
};
Decoded Decode(const std::string& png) {
  Decoded d;
  EXPECT_EQ(common::DecodePng(reinterpret_cast<const uint8_t*>(png.data()),
                              png.size(), &d.image, nullptr, &d.format),
            common::Status::kOk);
  return d;
}

class Sheets {
 public:
  // sheetcheck with the parameters; its JSON document when it asks for one.
  int Check(std::vector<std::string> parameters, nlohmann::json* document) {
    if (document != nullptr) parameters.push_back("--json");
    std::ostringstream out, err;
    const int status = RunSheetcheck(parameters, world_.world(), out, err);
    if (document != nullptr) *document = nlohmann::json::parse(out.str());
    return status;
  }
  int Convert(bool tiles, std::vector<std::string> parameters) {
    return testing_util::RunInMemory(
               tiles ? tiles::Cellhew() : sprites::Glyphwright(), parameters,
               &world_)
        .exitStatus;
  }
  void Add(const std::string& path, std::string bytes) {
    world_.AddFile(path, std::move(bytes));
  }
  const std::string& File(const std::string& path) {
    return *world_.File(path);
  }

 private:
  testing_util::MemoryWorld world_;
};

// Every property of the issue for one sheet, repaired with the flags; adds
// the number of repairs to *repairs. With palette_kept a palette sheet must
// keep its palette as it is, without it its entries (and may gain more).
void CheckRepair(Sheets* sheets, const std::string& png, bool tiles,
                 const std::vector<std::string>& flags, bool palette_kept,
                 size_t* repairs = nullptr) {
  const std::string kind = tiles ? "tiles" : "sprites";
  sheets->Add("sheet.png", png);
  auto with_flags = [&](std::vector<std::string> parameters) {
    parameters.insert(parameters.end(), flags.begin(), flags.end());
    return parameters;
  };
  nlohmann::json fixed;
  ASSERT_EQ(
      sheets->Check(with_flags({kind, "sheet.png", "--fix", "f.png"}), &fixed),
      0);
  // No errors, and the converter converts it.
  nlohmann::json again;
  EXPECT_EQ(sheets->Check(with_flags({kind, "f.png"}), &again), 0);
  EXPECT_TRUE(again["errors"].empty()) << again["errors"].dump();
  // The warnings listed are the repaired sheet's, all of them.
  nlohmann::json listed = fixed["warnings"];
  for (nlohmann::json& warning : listed) {
    EXPECT_TRUE(warning.contains("madeByRepair"));
    warning.erase("madeByRepair");
  }
  EXPECT_EQ(listed, again["warnings"]);
  EXPECT_EQ(sheets->Convert(tiles, with_flags({"f.png"})), 0);

  const Decoded before = Decode(png);
  const Decoded after = Decode(sheets->File("f.png"));
  const int width = before.image.width();
  ASSERT_EQ(after.image.width(), width);
  ASSERT_EQ(after.image.height(), before.image.height());
  // What was repaired, and nothing else, changed.
  std::set<std::pair<int, int>> repaired;  // cells, or pixels
  for (const nlohmann::json& r : fixed["repairs"]) {
    repaired.insert(tiles
                        ? std::make_pair(r["cellColumn"].get<int>(),
                                         r["cellRow"].get<int>())
                        : std::make_pair(r["x"].get<int>(), r["y"].get<int>()));
  }
  for (int y = 0; y < before.image.height(); ++y) {
    for (int x = 0; x < width; ++x) {
      const auto place =
          tiles ? std::make_pair(x / 8, y / 8) : std::make_pair(x, y);
      if (repaired.count(place) == 0) {
        ASSERT_EQ(after.image.PixelColour(x, y), before.image.PixelColour(x, y))
            << x << "," << y;
      }
    }
  }
  // A cell becomes what the brute force of least screen difference makes
  // of it.
  for (const nlohmann::json& r : fixed["repairs"]) {
    if (!tiles) break;
    const int left = r["cellColumn"].get<int>() * 8;
    const int top = r["cellRow"].get<int>() * 8;
    tiles::CellPixels cell;
    tiles::ReadCellPixels(before.image, left / 8, top / 8, &cell);
    const check_test::CellRepair expected = check_test::BestOnScreen(cell);
    for (int p = 0; p < 64; ++p) {
      ASSERT_EQ(after.image.PixelColour(left + p % 8, top + p / 8),
                expected.to[p])
          << left << "," << top << " pixel " << p;
    }
  }
  if (repairs != nullptr) *repairs += fixed["repairs"].size();
  if (before.format.colourType == PngFormat::kPalette && palette_kept) {
    EXPECT_EQ(after.format.colourType, PngFormat::kPalette);
    EXPECT_EQ(after.format.palette, before.format.palette);
  } else if (after.format.colourType == PngFormat::kPalette) {
    const std::vector<common::Colour>& kept = before.format.palette;
    ASSERT_GE(after.format.palette.size(), kept.size());
    EXPECT_TRUE(
        std::equal(kept.begin(), kept.end(), after.format.palette.begin()));
  }
  // Repaired again, it stays as it is.
  nlohmann::json twice;
  ASSERT_EQ(
      sheets->Check(with_flags({kind, "f.png", "--fix", "g.png"}), &twice), 0);
  EXPECT_TRUE(twice["repairs"].empty());
  const Decoded third = Decode(sheets->File("g.png"));
  EXPECT_EQ(third.format.colourType, after.format.colourType);
  EXPECT_EQ(third.format.palette, after.format.palette);
  for (int y = 0; y < before.image.height(); ++y) {
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ(third.image.PixelColour(x, y), after.image.PixelColour(x, y));
      ASSERT_EQ(third.image.PixelAlpha(x, y), after.image.PixelAlpha(x, y));
    }
  }
}

TEST(Repair, EveryKindOfPng) {
  const std::vector<std::vector<std::string>> sprite_flags = {
      {}, {"/CUTRIGHT", "/CUTUP"}, {"/ANDOR", "/CUTUP"}};
  size_t cells = 0;
  size_t runs = 0;
  for (const Kind& kind : check_test::Kinds()) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(check_test::Name(kind) + ", seed " + std::to_string(seed));
      SheetMaker maker(kind, seed);
      Sheets sheets;
      {
        SCOPED_TRACE("tiles");
        CheckRepair(&sheets, testing_util::EncodePng(TileSheet(&maker)), true,
                    {}, true, &cells);
      }
      {
        SCOPED_TRACE("sprites");
        // A palette keeps its entries, but may gain black, white or red,
        // or one of them as transparent, or as opaque, as a pixel was.
        CheckRepair(&sheets, testing_util::EncodePng(SpriteSheet(&maker)),
                    false, sprite_flags[seed - 1], false, &runs);
      }
    }
  }
  // Repairs were many.
  EXPECT_GT(cells, 300u);
  EXPECT_GT(runs, 300u);
}

TEST(Repair, PngSuite) {
  // Files of every kind written by other encoders; a broken file is not
  // repaired.
  std::vector<testing_util::PngSuiteFile> files;
  const std::string why = testing_util::FindPngSuite(&files);
  if (!why.empty()) FAIL() << why;
  for (const testing_util::PngSuiteFile& file : files) {
    const std::string& name = file.name;
    SCOPED_TRACE(name);
    const std::string png = testing_util::ReadFile(file.path);
    Sheets sheets;
    if (name[0] == 'x') {
      sheets.Add("sheet.png", png);
      EXPECT_EQ(sheets.Check({"tiles", "sheet.png", "--fix", "f.png"}, nullptr),
                1);
      continue;
    }
    {
      SCOPED_TRACE("tiles");
      CheckRepair(&sheets, png, true, {}, true);
    }
    {
      SCOPED_TRACE("sprites");
      CheckRepair(&sheets, png, false, {"/CUTRIGHT", "/CUTUP"}, false);
    }
  }
}

TEST(Repair, DrawnSheets) {
  for (const testing_util::DrawnSheet& drawn : testing_util::DrawnSheets()) {
    SCOPED_TRACE(drawn.name);
    Sheets sheets;
    size_t repairs = 0;
    CheckRepair(&sheets,
                testing_util::RgbPng(drawn.width, drawn.height, drawn.pixels),
                true, {}, true, &repairs);
    EXPECT_GT(repairs, 10u);
  }
}

TEST(Repair, TheBallSheet) {
  // The anti-aliased ball: every cell on its edge repaired to black and
  // yellow or a shade of them, and the sheet converts.
  Sheets sheets;
  CheckRepair(&sheets,
              testing_util::RgbPng(testing_util::kBallSheetWidth,
                                   testing_util::kBallSheetHeight,
                                   testing_util::BallSheetPixels()),
              true, {}, true);
  nlohmann::json fixed;
  ASSERT_EQ(sheets.Check({"tiles", "sheet.png", "--fix", "f.png"}, &fixed), 0);
  EXPECT_EQ(fixed["errors"].size(), 14u);
  EXPECT_EQ(fixed["repairs"].size(), 14u);
  int black_and_yellow = 0;
  for (const nlohmann::json& r : fixed["repairs"]) {
    const std::set<std::string> kept(r["kept"].begin(), r["kept"].end());
    black_and_yellow += kept == std::set<std::string>{"#000000", "#FFFF00"};
  }
  EXPECT_EQ(black_and_yellow, 11);
}

}  // namespace
}  // namespace check
