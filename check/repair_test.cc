// The repair as a whole, on generated sheets of every kind of PNG (palette,
// grey, RGB, with alpha or a transparency chunk, 16-bit, interlaced), run in
// memory as sheetcheck --fix runs: the repaired sheet checks without errors
// and converts; no pixel outside what was repaired changes; a repaired
// sheet repaired again stays as it is; a palette sheet keeps its palette;
// and each cell keeps a pair of least error, as a brute force finds it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "check/colour_distance.h"
#include "check/run_check.h"
#include "common/png_decoder.h"
#include "sprites/glyphwright.h"
#include "testing/ball_sheet.h"
#include "testing/memory_world.h"
#include "testing/test_util.h"
#include "tiles/cellhew.h"
#include "tiles/colour_tally.h"

namespace check {
namespace {

using common::ColourFrom;
using common::Image;
using common::PngFormat;
using testing_util::PngLayout;

// A kind of PNG, and whether its palette holds the three colours a sprite
// repair gives.
struct Kind {
  const char* name;
  int colourType;
  int bitDepth;
  bool interlaced;
  bool transparency;  // a transparency chunk (palette, grey, RGB)
};

const Kind kKinds[] = {
    {"palette", 3, 8, false, false},
    {"palette of 4 bits, interlaced, with alpha", 3, 4, true, true},
    {"grey", 0, 8, false, false},
    {"grey of 2 bits with a key", 0, 2, false, true},
    {"grey of 16 bits, interlaced", 0, 16, true, false},
    {"grey with alpha", 4, 8, false, false},
    {"RGB", 2, 8, false, false},
    {"RGB with a key", 2, 8, false, true},
    {"RGB of 16 bits, interlaced", 2, 16, true, false},
    {"RGB with alpha", 6, 8, false, false},
    {"RGB with alpha of 16 bits, interlaced", 6, 16, true, false},
};

// A pixel the kind can store: its samples as the PNG holds them.
using Samples = std::vector<uint16_t>;

// Colours a sprite sheet is drawn with, as far as the kind has colour: the
// three classes, the marker, a near marker and colours of no class.
const Colour kSpriteColours[] = {
    0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, ColourFrom(63, 255, 0),
    0x00FFFF, 0x7F7F7F, 0x202020, 0xD0D0D0, ColourFrom(127, 0, 0)};

// Up to twelve pixels the kind can store; the PNG layout's palette and
// transparency chunk set for them.
std::vector<Samples> Pixels(const Kind& kind, bool sprites,
                            std::mt19937& random, PngLayout* layout) {
  std::vector<Samples> pixels;
  const int top = (1 << kind.bitDepth) - 1;
  auto sample = [&](int eight_bits) {
    return static_cast<uint16_t>(
        kind.bitDepth == 16 ? eight_bits * 257 + random() % 2 : eight_bits);
  };
  for (int i = 0; i < 12; ++i) {
    const Colour colour =
        sprites && i < 10 ? kSpriteColours[i] : random() & 0xFFFFFF;
    const int r = common::RedOf(colour), g = common::GreenOf(colour),
              b = common::BlueOf(colour);
    const int alpha = i % 4 == 1 ? 0 : i % 4 == 2 ? 200 : 255;
    switch (kind.colourType) {
      case 3:
        if (i > top) break;
        layout->palette.push_back(colour);
        if (kind.transparency) layout->paletteAlpha.push_back(alpha);
        pixels.push_back({static_cast<uint16_t>(i)});
        break;
      case 0:
      case 4: {
        const int grey = kind.bitDepth < 8 ? i % (top + 1) : (r + g + b) / 3;
        if (kind.colourType == 0) {
          pixels.push_back(
              {static_cast<uint16_t>(kind.bitDepth < 8 ? grey : sample(grey))});
        } else {
          pixels.push_back({sample(grey), sample(alpha)});
        }
        break;
      }
      default:
        pixels.push_back({sample(r), sample(g), sample(b)});
        if (kind.colourType == 6) pixels.back().push_back(sample(alpha));
        break;
    }
  }
  if (kind.transparency && kind.colourType != 3) {
    layout->hasTrnsColour = true;
    const Samples& key = pixels[1];
    layout->trnsGrey = layout->trnsRed = key[0];
    if (kind.colourType == 2) {
      layout->trnsGreen = key[1];
      layout->trnsBlue = key[2];
    }
  }
  return pixels;
}

// A tile sheet of 44 x 28 pixels, 5 x 3 cells and a remainder: each cell of
// one to eight of the pixels, and all of them outside the cells.
PngLayout TileSheet(const Kind& kind, std::mt19937& random) {
  PngLayout layout;
  layout.width = 44;
  layout.height = 28;
  layout.colourType = kind.colourType;
  layout.bitDepth = kind.bitDepth;
  layout.interlaced = kind.interlaced;
  const std::vector<Samples> pixels = Pixels(kind, false, random, &layout);
  std::vector<int> chosen(static_cast<size_t>(layout.width) * layout.height);
  for (int cy = 0; cy < 4; ++cy) {
    for (int cx = 0; cx < 6; ++cx) {
      const int colours = 1 + static_cast<int>(random() % 8);
      std::vector<int> own;
      for (int k = 0; k < colours; ++k) own.push_back(random() % pixels.size());
      for (int y = cy * 8; y < std::min(cy * 8 + 8, layout.height); ++y) {
        for (int x = cx * 8; x < std::min(cx * 8 + 8, layout.width); ++x) {
          // Mostly the cell's first colour, as a drawn cell is.
          chosen[y * layout.width + x] =
              random() % 3 == 0 ? own[random() % own.size()] : own[0];
        }
      }
    }
  }
  for (int i : chosen) {
    layout.samples.insert(layout.samples.end(), pixels[i].begin(),
                          pixels[i].end());
  }
  return layout;
}

// A sprite sheet of 21 x 30 pixels: mostly the classes, a marker in column
// 0 now and then, and pixels of no class.
PngLayout SpriteSheet(const Kind& kind, std::mt19937& random) {
  PngLayout layout;
  layout.width = 21;
  layout.height = 30;
  layout.colourType = kind.colourType;
  layout.bitDepth = kind.bitDepth;
  layout.interlaced = kind.interlaced;
  const std::vector<Samples> pixels = Pixels(kind, true, random, &layout);
  for (int y = 0; y < layout.height; ++y) {
    for (int x = 0; x < layout.width; ++x) {
      int i = random() % 10 < 8 ? random() % 3 : random() % pixels.size();
      if (x == 0 && random() % 6 == 0) i = 3;  // a marker, where there is one
      layout.samples.insert(layout.samples.end(), pixels[i].begin(),
                            pixels[i].end());
    }
  }
  return layout;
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

// The brute force: of every pair of the cell's colours, the least total
// error, each pixel moved to the nearer of the two.
double LeastError(const std::vector<Colour>& cell) {
  tiles::ColourTally colours;
  for (Colour c : cell) colours.Add(c);
  std::vector<Lab> pixels, candidates;
  for (Colour c : cell) pixels.push_back(LabOf(c));
  for (const tiles::ColourCount& c : colours) {
    candidates.push_back(LabOf(c.colour));
  }
  double least = -1;
  for (size_t i = 0; i < candidates.size(); ++i) {
    for (size_t j = i + 1; j < candidates.size(); ++j) {
      double error = 0;
      for (const Lab& p : pixels) {
        error +=
            std::min(Distance(p, candidates[i]), Distance(p, candidates[j]));
      }
      if (least < 0 || error < least) least = error;
    }
  }
  return least;
}

// Every property of the issue for one sheet, repaired with the flags.
void CheckRepair(Sheets* sheets, const std::string& png, bool tiles,
                 const std::vector<std::string>& flags, bool palette_kept) {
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
  // A cell keeps a pair of least error; each of its pixels becomes the
  // nearer of the two.
  for (const nlohmann::json& r : fixed["repairs"]) {
    if (!tiles) break;
    const int left = r["cellColumn"].get<int>() * 8;
    const int top = r["cellRow"].get<int>() * 8;
    std::vector<Colour> cell;
    for (int y = top; y < top + 8; ++y) {
      for (int x = left; x < left + 8; ++x) {
        cell.push_back(before.image.PixelColour(x, y));
      }
    }
    const Colour a = after.image.PixelColour(left, top);
    Colour b = a;
    for (int p = 0; p < 64; ++p) {
      const Colour now = after.image.PixelColour(left + p % 8, top + p / 8);
      if (now != a) b = now;
    }
    const Lab lab_a = LabOf(a), lab_b = LabOf(b);
    double error = 0;
    for (int p = 0; p < 64; ++p) {
      const Colour now = after.image.PixelColour(left + p % 8, top + p / 8);
      const Lab was = LabOf(cell[p]);
      const double moved = Distance(was, LabOf(now));
      EXPECT_EQ(moved, std::min(Distance(was, lab_a), Distance(was, lab_b)));
      error += moved;
    }
    EXPECT_EQ(error, LeastError(cell)) << left << "," << top;
  }
  if (before.format.colourType == PngFormat::kPalette && palette_kept) {
    EXPECT_EQ(after.format.colourType, PngFormat::kPalette);
    EXPECT_EQ(after.format.palette, before.format.palette);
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
  std::mt19937 random(1021);
  const std::vector<std::vector<std::string>> sprite_flags = {
      {}, {"/CUTRIGHT", "/CUTUP"}, {"/ANDOR", "/CUTUP"}};
  for (const Kind& kind : kKinds) {
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(std::string(kind.name) + ", round " + std::to_string(round));
      Sheets sheets;
      {
        SCOPED_TRACE("tiles");
        CheckRepair(&sheets, testing_util::EncodePng(TileSheet(kind, random)),
                    true, {}, true);
      }
      {
        SCOPED_TRACE("sprites");
        // The palette holds the three colours a repaired pixel takes, but
        // with a transparency chunk not always as transparent, or as
        // opaque, as the pixel: it gains them then.
        CheckRepair(&sheets, testing_util::EncodePng(SpriteSheet(kind, random)),
                    false, sprite_flags[round], !kind.transparency);
      }
    }
  }
}

TEST(Repair, PngSuite) {
  // Files of every kind written by other encoders; a broken file is not
  // repaired.
  const std::vector<std::string> names = testing_util::PngFilesIn(PNGSUITE_DIR);
  ASSERT_FALSE(names.empty()) << "no PNG suite at " << PNGSUITE_DIR;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string png =
        testing_util::ReadFile(std::string(PNGSUITE_DIR) + "/" + name);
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
    const std::set<std::string> kept = {r["kept"][0], r["kept"][1]};
    black_and_yellow += kept == std::set<std::string>{"#000000", "#FFFF00"};
  }
  EXPECT_EQ(black_and_yellow, 8);
}

}  // namespace
}  // namespace check
