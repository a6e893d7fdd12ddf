// The tile conversion of whole sheets: cellhew's whole run on PNG sheets,
// in memory.
#include "tiles/tile_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/text_format.h"
#include "testing/memory_world.h"
#include "testing/test_util.h"
#include "tiles/cellhew.h"

namespace tiles {
namespace {

using testing_util::Colour;
using testing_util::MemoryRun;
using testing_util::MemoryWorld;
using testing_util::RgbPng;
using testing_util::RunInMemory;
using Lines = std::vector<std::string>;

constexpr Colour kBlack = 0x000000;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kGreen = 0x00FF00;
constexpr Colour kBlue = 0xFF0000;

// The one-tile sheet whose four cells show the ordering rules.
std::vector<Colour> WorkedExampleSheet() {
  std::vector<Colour> p(16 * 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      Colour c;
      if (y < 8 && x < 8) {
        c = x == y ? kWhite : kBlack;
      } else if (y < 8) {
        c = kRed;
      } else if (x < 8) {
        c = y < 12 ? kBlue : kBlack;
      } else {
        c = x < 12 ? kBlack : kGreen;
      }
      p[y * 16 + x] = c;
    }
  }
  return p;
}

// The whole include file for the worked example, its date the fixed
// clock's.
TEST(ConvertTiles, WorkedExampleByteForByte) {
  MemoryWorld world;
  world.AddFile("example.png", RgbPng(16, 16, WorkedExampleSheet()));
  MemoryRun run = RunInMemory(Cellhew(), {"example.png"}, &world);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.console, "Loading file example.png\n");
  EXPECT_EQ(*world.File("example.png.inc"),
            ";tileset: example\r\n"
            ";auto created 2024/02/29 23:59:58\r\n"
            "\tdb\t#7F,#00,#BF,#00,#DF,#00,#EF,#00,#F7,#00,#FB,#00,#FD,#00,"
            "#FE,#00\r\n"
            "\tdb\t#FF,#F0,#FF,#F0,#FF,#F0,#FF,#F0,#00,#F0,#00,#F0,#00,#F0,"
            "#00,#F0\r\n"
            "\tdb\t#48,#60,#78,#50\r\n");
}

// A sheet converted by cellhew: its console lines after "Loading file" and
// the output file's lines after the header, which is checked.
struct Converted {
  int exitStatus;
  std::string console;
  Lines body;
};
Converted Convert(int width, int height, const std::vector<Colour>& pixels,
                  const Lines& flags = {}) {
  MemoryWorld world;
  world.AddFile("sheet.png", RgbPng(width, height, pixels));
  Lines parameters = {"sheet.png"};
  parameters.insert(parameters.end(), flags.begin(), flags.end());
  MemoryRun run = RunInMemory(Cellhew(), parameters, &world, "\n");
  const std::string kLoading = "Loading file sheet.png\n";
  EXPECT_EQ(run.console.compare(0, kLoading.size(), kLoading), 0)
      << run.console;
  Lines lines = testing_util::CrLfLines(*world.File("sheet.png.inc"));
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2),
            (Lines{";tileset: sheet", ";auto created 2024/02/29 23:59:58"}));
  return {run.exitStatus,
          run.console.substr(std::min(kLoading.size(), run.console.size())),
          Lines(lines.begin() + 2, lines.end())};
}

TEST(ConvertTiles, TwoTileRowsReadTheirOwnPixelRows) {
  std::vector<Colour> p(16 * 32, kBlack);
  for (int k = 0; k < 16; ++k) p[(16 + k) * 16 + k] = kWhite;
  Converted run = Convert(16, 32, p, {"/HIGH"});
  EXPECT_EQ(run.exitStatus, 0);
  std::string black_half = "\tdb\t#FF";
  for (int i = 1; i < 16; ++i) black_half += ",#FF";
  EXPECT_EQ(run.body,
            (Lines{black_half, black_half, "\tdb\t#00,#00,#00,#00",
                   "\tdb\t#7F,#FF,#BF,#FF,#DF,#FF,#EF,#FF,#F7,#FF,#FB,#FF,#FD,"
                   "#FF,#FE,#FF",
                   "\tdb\t#FF,#FE,#FF,#FD,#FF,#FB,#FF,#F7,#FF,#EF,#FF,#DF,#FF,"
                   "#BF,#FF,#7F",
                   "\tdb\t#00,#78,#78,#00"}));
}

// A sheet with alpha is stored with four bytes a pixel, one without with
// three: the same pixels give the same lines.
TEST(ConvertTiles, SheetsWithAlphaGiveTheSameLines) {
  const int width = 32, height = 32;
  const Colour kColours[] = {kBlack, kWhite, kRed, kGreen, kBlue};
  std::vector<Colour> p(width * height);
  unsigned random = 1;
  for (int cell = 0; cell < 16; ++cell) {
    const Colour first = kColours[cell % 5], second = kColours[(cell + 2) % 5];
    for (int q = 0; q < 64; ++q) {
      random = random * 1103515245u + 12345u;
      p[(cell / 4 * 8 + q / 8) * width + cell % 4 * 8 + q % 8] =
          (random >> 16) % 2 ? first : second;
    }
  }
  MemoryWorld world;
  world.AddFile("rgb.png", RgbPng(width, height, p));
  world.AddFile(
      "alpha.png",
      testing_util::EncodePng(testing_util::RgbAlphaLayout(width, height, p)));
  ASSERT_EQ(RunInMemory(Cellhew(), {"rgb.png"}, &world).exitStatus, 0);
  ASSERT_EQ(RunInMemory(Cellhew(), {"alpha.png"}, &world).exitStatus, 0);
  Lines from_rgb = testing_util::BodyLines(*world.File("rgb.png.inc"));
  EXPECT_EQ(from_rgb.size(), 4u * 3);
  EXPECT_EQ(testing_util::BodyLines(*world.File("alpha.png.inc")), from_rgb);
}

TEST(ConvertTiles, ColourErrorReport) {
  // Cell row 2, cell column 5: black 28, white 30, red 6, met in that order.
  std::vector<Colour> p(48 * 24, kBlack);
  for (int i = 28; i < 64; ++i) {
    int x = 40 + i % 8, y = 16 + i / 8;
    p[y * 48 + x] = i < 58 ? kWhite : kRed;
  }
  Converted run = Convert(48, 24, p);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console,
            "Detected more then 2 colors per char at: 2,5\n"
            "colors 3\n"
            "0 0 28\n"
            "1 FFFFFF 30\n"
            "2 FF 6\n");
  EXPECT_TRUE(run.body.empty());
}

// A sheet of single-colour cells, colour_of(cx, cy).
std::vector<Colour> Cells(int width, int height,
                          Colour (*colour_of)(int cx, int cy)) {
  std::vector<Colour> p(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p[y * width + x] = colour_of(x / 8, y / 8);
  }
  return p;
}

// Spoils cell (cx, cy) with a third colour in its last pixel after a second
// one in its first.
void SpoilCell(int width, int cx, int cy, std::vector<Colour>* p) {
  (*p)[(8 * cy) * width + 8 * cx] ^= 0x010101;
  (*p)[(8 * cy + 7) * width + 8 * cx + 7] ^= 0x020202;
}

TEST(ConvertTiles, SheetsWithoutAWholeTileWriteOnlyTheHeader) {
  const struct {
    int width, height;
  } kSizes[] = {{8, 8}, {15, 16}, {16, 15}, {7, 40}, {40, 7}, {8, 32}};
  for (const auto& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " +
                 std::to_string(size.height));
    std::vector<Colour> p(size.width * size.height, kWhite);
    Converted run = Convert(size.width, size.height, p);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.console, "");
    EXPECT_TRUE(run.body.empty());
  }
}

// 40 x 24: 5 x 3 cells, 2 x 1 tiles. Cell column 4 and cell row 2 are never
// written, and what they hold changes nothing; pixels beyond the last whole
// cell are never even read.
TEST(ConvertTiles, CellsOutsideTheTilesAreAnalysedButNotWritten) {
  auto colour_of = [](int cx, int cy) -> Colour {
    return cx >= 4 || cy >= 2 ? kGreen : (cx + cy) % 2 ? kWhite : kBlue;
  };
  std::vector<Colour> sheet = Cells(40, 24, colour_of);
  Converted run = Convert(40, 24, sheet);
  EXPECT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.body.size(), 6u);
  EXPECT_EQ(run.body[2], "\tdb\t#78,#48,#48,#78");
  EXPECT_EQ(run.body[5], "\tdb\t#78,#48,#48,#78");
  EXPECT_EQ(Convert(32, 16, Cells(32, 16, colour_of)).body, run.body);

  // 45 x 28: the extra pixel columns and rows hold many colours.
  std::vector<Colour> ragged = Cells(45, 28, colour_of);
  for (int y = 0; y < 28; ++y) {
    for (int x = 0; x < 45; ++x) {
      if (x >= 40 || y >= 24) ragged[y * 45 + x] = x * 7 + y * 131;
    }
  }
  EXPECT_EQ(Convert(45, 28, ragged).body, run.body);

  // A spoiled cell in the unwritten column or row still stops the run.
  for (auto [cx, cy] : {std::pair{4, 0}, std::pair{0, 2}}) {
    std::vector<Colour> spoiled = sheet;
    SpoilCell(40, cx, cy, &spoiled);
    Converted stopped = Convert(40, 24, spoiled);
    EXPECT_EQ(stopped.exitStatus, 1);
    EXPECT_EQ(stopped.console.substr(0, stopped.console.find('\n')),
              "Detected more then 2 colors per char at: " + std::to_string(cy) +
                  "," + std::to_string(cx));
    EXPECT_TRUE(stopped.body.empty());
  }
}

TEST(ConvertTiles, TilesAreWrittenRowByRowFromTheLeft) {
  // 32 x 32: four tiles, each one colour.
  auto colour_of = [](int cx, int cy) -> Colour {
    const Colour kTileColours[] = {kRed, kGreen, kBlue, kWhite};
    return kTileColours[(cy / 2) * 2 + cx / 2];
  };
  Converted run = Convert(32, 32, Cells(32, 32, colour_of));
  EXPECT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.body.size(), 12u);
  EXPECT_EQ(run.body[2], "\tdb\t#50,#50,#50,#50");
  EXPECT_EQ(run.body[5], "\tdb\t#60,#60,#60,#60");
  EXPECT_EQ(run.body[8], "\tdb\t#48,#48,#48,#48");
  EXPECT_EQ(run.body[11], "\tdb\t#78,#78,#78,#78");
  std::string zeros = "\tdb\t#00";
  for (int i = 1; i < 16; ++i) zeros += ",#00";
  for (int line : {0, 1, 3, 4, 6, 7, 9, 10}) EXPECT_EQ(run.body[line], zeros);
}

TEST(ConvertTiles, FirstOffendingCellInPassOrderIsReported) {
  const struct {
    std::pair<int, int> first, second;  // (cx, cy) of two spoiled cells
    const char* reported;
  } kCases[] = {
      {{1, 1}, {4, 0}, "0,4"},  // the upper row wins, though further right
      {{3, 1}, {1, 1}, "1,1"},  // within a row, the left one
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reported);
    std::vector<Colour> p(48 * 16, kBlack);
    SpoilCell(48, c.first.first, c.first.second, &p);
    SpoilCell(48, c.second.first, c.second.second, &p);
    Converted run = Convert(48, 16, p);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.console,
              std::string("Detected more then 2 colors per char at: ") +
                  c.reported +
                  "\n"
                  "colors 3\n"
                  "0 10101 1\n"
                  "1 0 62\n"
                  "2 20202 1\n");
    EXPECT_TRUE(run.body.empty());
  }
}

// The list grows with the cell: a cell of 64 colours is reported whole.
TEST(ConvertTiles, ReportOfACellOfManyColoursListsThemAll) {
  std::vector<Colour> p(16 * 16, kBlack);
  for (int i = 0; i < 64; ++i) p[(8 + i / 8) * 16 + 8 + i % 8] = 0x10000 * i;
  Converted run = Convert(16, 16, p);
  EXPECT_EQ(run.exitStatus, 1);
  std::string expected =
      "Detected more then 2 colors per char at: 1,1\ncolors 64\n";
  for (int i = 0; i < 64; ++i) {
    expected +=
        std::to_string(i) + " " + common::Hexadecimal(0x10000 * i) + " 1\n";
  }
  EXPECT_EQ(run.console, expected);
}

TEST(ConvertTiles, FlagsAreAcceptedAndIgnored) {
  std::vector<Colour> sheet = WorkedExampleSheet();
  Converted plain = Convert(16, 16, sheet);
  Converted flagged =
      Convert(16, 16, sheet,
              {"/HIGH", "/length", "/CutUp", "/CUTRIGHT", "/andor", "/HIGH"});
  EXPECT_EQ(flagged.exitStatus, 0);
  EXPECT_EQ(flagged.console, "");
  EXPECT_EQ(flagged.body, plain.body);
  ASSERT_EQ(plain.body.size(), 3u);
}

TEST(ConvertTiles, MissingSheetWritesTheHeaderOnly) {
  MemoryWorld world;
  MemoryRun run = RunInMemory(Cellhew(), {"missing.png"}, &world);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console,
            "Loading file missing.png\nImage could not be loaded: "
            "missing.png (no such file)\n");
  EXPECT_EQ(*world.File("missing.png.inc"),
            ";tileset: missing\r\n;auto created 2024/02/29 23:59:58\r\n");
}

}  // namespace
}  // namespace tiles
