// Draws the example tile sheets shipped in examples/ and writes them as PNG
// files into the folder given as the only parameter. The same pixels every
// time: the sheets are drawn from the pictures below, nothing else.
//   make_tile_examples examples
#include <cstdio>
#include <string>
#include <vector>

#include "testing/test_util.h"

namespace {

using testing_util::Colour;

// A 16 x 16 tile: '#' pixels take the ink colour, all others the paper.
struct Tile {
  // Drawn wherever a row holds '#'; every other character, not only '.', takes the paper colour.
  Colour ink;
  Colour paper;
  // Draw reads the first 16 characters of each row, so every row needs at least 16 of them.
  const char* rows[16];
};

// kRed, kGreen and kBlue use the level 0xC0 where kBrightRed, kCyan, kYellow and kWhite use 0xFF.
const Colour kBlack = 0x000000;
const Colour kWhite = 0xFFFFFF;
const Colour kRed = 0x0000C0;
const Colour kBrightRed = 0x0000FF;
const Colour kGreen = 0x00C000;
const Colour kBlue = 0xC00000;
const Colour kCyan = 0xFFFF00;
const Colour kYellow = 0x00FFFF;

// Eight tiles, which main draws four across into a 64 x 32 sheet, so their order here is their
// place on the sheet, row by row. The last tile has ink and paper both black, so it draws black
// whatever its rows hold. The sheet uses eight colours, few enough for an 8-bit palette.
const Tile kDungeon[] = {
    {kBlack,
     kRed,  // brick wall
     {"###############.", "......#.......#.", "......#.......#.",
      "......#.......#.", "................", "##############.#",
      "..#.......#.....", "..#.......#.....", "..#.......#.....",
      "................", "###############.", "......#.......#.",
      "......#.......#.", "......#.......#.", "................",
      "##############.#"}},
    {kGreen,
     kBlack,  // grass
     {"................", "................", "................",
      "................", "................", "................",
      "................", "................", "..#.....#....#..",
      "#.#..#..#.#..#.#", "#.##.#.##.#.##.#", "################",
      "################", "################", "################",
      "################"}},
    {kYellow,
     kBlack,  // ladder
     {"..##........##..", "..##........##..", "..############..",
      "..##........##..", "..##........##..", "..##........##..",
      "..############..", "..##........##..", "..##........##..",
      "..##........##..", "..############..", "..##........##..",
      "..##........##..", "..##........##..", "..############..",
      "..##........##.."}},
    {kCyan,
     kBlue,  // water
     {"................", "..##......##....", ".#..#....#..#...",
      "#....####....###", "................", "................",
      "......##......##", ".....#..#....#..", "#####....####...",
      "................", "................", "..##......##....",
      ".#..#....#..#...", "#....####....###", "................",
      "................"}},
    {kWhite,
     kBlack,  // stone floor
     {"#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#", "#.#.#.#.#.#.#.#.",
      "................", "#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#",
      "#.#.#.#.#.#.#.#.", "................", "#.#.#.#.#.#.#.#.",
      ".#.#.#.#.#.#.#.#", "#.#.#.#.#.#.#.#.", "................",
      "#.#.#.#.#.#.#.#.", ".#.#.#.#.#.#.#.#", "#.#.#.#.#.#.#.#.",
      "................"}},
    {kYellow,
     kBlue,  // coin
     {"................", "................", ".....######.....",
      "....##....##....", "...##..##..##...", "...#..###...#...",
      "...#...##...#...", "...#...##...#...", "...#...##...#...",
      "...#...##...#...", "...#..####..#...", "...##......##...",
      "....##....##....", ".....######.....", "................",
      "................"}},
    {kBrightRed,
     kBlack,  // door
     {"....########....", "...#........#...", "..#..######..#..",
      "..#.#......#.#..", "..#.#......#.#..", "..#.#......#.#..",
      "..#.#......#.#..", "..#.#....#.#.#..", "..#.#......#.#..",
      "..#.#......#.#..", "..#.#......#.#..", "..#.#......#.#..",
      "..#.#......#.#..", "..#.#......#.#..", "..#.########.#..",
      "..############.."}},
    {kBlack,
     kBlack,  // empty
     {"................", "................", "................",
      "................", "................", "................",
      "................", "................", "................",
      "................", "................", "................",
      "................", "................", "................",
      "................"}},
};

// Two tiles, which main draws two across into a 32 x 16 RGB sheet.
const Tile kHud[] = {
    {kBrightRed,
     kBlack,  // heart
     {"................", "...###....###...", "..#####..#####..",
      ".##############.", ".##############.", ".##############.",
      "..############..", "..############..", "...##########...",
      "....########....", ".....######.....", "......####......",
      ".......##.......", "................", "................",
      "................"}},
    {kCyan,
     kBlack,  // key
     {"................", "....####........", "...##..##.......",
      "..##....##......", "..##....##......", "...##..##.......",
      "....####........", ".....##.........", ".....##.........",
      ".....#####......", ".....##.........", ".....####.......",
      ".....##.........", ".....#####......", "................",
      "................"}},
};

// The tiles side by side, tiles_across to a row.
std::vector<Colour> Draw(const Tile* tiles, int count, int tiles_across) {
  // The height rounds the tile rows up: 5 tiles at 4 across give 16 * ((5 + 3) / 4) = 32 pixel
  // rows, and the three slots with no tile keep the black the pixels start with.
  int width = 16 * tiles_across;
  int height = 16 * ((count + tiles_across - 1) / tiles_across);
  std::vector<Colour> pixels(static_cast<size_t>(width) * height, kBlack);
  for (int t = 0; t < count; ++t) {
    // Tile t goes to tile column t % tiles_across and tile row t / tiles_across: at 4 across, tile
    // 5 has its top-left pixel at (16, 16).
    int left = 16 * (t % tiles_across), top = 16 * (t / tiles_across);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        pixels[(top + y) * width + left + x] =
            tiles[t].rows[y][x] == '#' ? tiles[t].ink : tiles[t].paper;
      }
    }
  }
  return pixels;
}

// The colours as a palette image of 8 bits an index.
std::string PalettePng(int width, int height,
                       const std::vector<Colour>& pixels) {
  // Colour type 3 is the PNG type whose samples are palette indexes.
  testing_util::PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.colourType = 3;
  // Palette entries come in the order their colours are first met, scanning row by row. On the
  // dungeon sheet the first pixel is brick-wall ink, black, so black is index 0, and the wall's
  // first '.' (its red) is index 1. Each pixel searches the palette from the start, so the cost
  // grows with pixels times colours. The indexes fit 8 bits only while there are at most 256
  // colours.
  for (Colour c : pixels) {
    size_t index = 0;
    while (index < layout.palette.size() && layout.palette[index] != c) ++index;
    if (index == layout.palette.size()) layout.palette.push_back(c);
    layout.samples.push_back(static_cast<uint16_t>(index));
  }
  return testing_util::EncodePng(layout);
}

}  // namespace

// Exits with status 2 and a usage line unless exactly one folder is given; the folder is joined to
// each file name with '/'.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_tile_examples FOLDER\n");
    return 2;
  }
  // The sizes passed to PalettePng and RgbPng must match what Draw returns: 8 tiles at 4 across
  // are 64 x 32, and 2 tiles at 2 across are 32 x 16.
  std::string folder = argv[1];
  // A palette sheet of eight tiles, and a small interlaced RGB one.
  testing_util::WriteFile(folder + "/dungeon.tiles.png",
                          PalettePng(64, 32, Draw(kDungeon, 8, 4)));
  testing_util::WriteFile(folder + "/hud.tiles.png",
                          testing_util::RgbPng(32, 16, Draw(kHud, 2, 2), true));
  return 0;
}
