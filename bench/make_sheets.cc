// Writes the benchmark's sheets into a folder: tile sheets of 1024, 2048 and
// 4096 pixels square, the 4096 one also as a palette and as an interlaced
// PNG, a sprite sheet of the most sprites an image holds, a tile and a
// sprite sheet of one screen, 256 x 192, and the random sheets: 4096 x 4096
// tiles of two random colours a cell and 256 x 16384 random sprites, each as
// RGB, palette and interlaced RGB, and the sheets of the repair, 4096 x 4096
// tiles of an anti-aliased edge in every cell and of 64 colours in every
// cell. The same pixels on every run.
#include <cstdio>
#include <string>

#include "bench/sheets.h"
#include "testing/test_util.h"

namespace {

void Write(const std::string& path, const testing_util::PngLayout& layout) {
  testing_util::WriteFile(path, testing_util::EncodePng(layout));
  std::printf("%s\n", path.c_str());
}

// name.png, name-palette.png and name-interlaced.png.
void WriteEachKind(const std::string& name, const bench::Sheet& sheet,
                   const std::vector<common::Colour>& palette) {
  Write(name + ".png", bench::RgbLayout(sheet, false));
  Write(name + "-palette.png", bench::PaletteLayout(sheet, palette));
  Write(name + "-interlaced.png", bench::RgbLayout(sheet, true));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: make_sheets FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (int side : {1024, 2048, 4096}) {
    bench::Sheet sheet = bench::TileSheet(side, side);
    std::string name = folder + "/tiles-" + std::to_string(side);
    if (side == 4096) {
      WriteEachKind(name, sheet, bench::ScreenColours());
    } else {
      Write(name + ".png", bench::RgbLayout(sheet, false));
    }
  }
  Write(
      folder + "/sprites.png",
      bench::RgbLayout(bench::SpriteSheet(bench::kTallestSpriteSheet), false));
  Write(folder + "/tiles-screen.png",
        bench::RgbLayout(bench::TileSheet(256, 192), false));
  Write(folder + "/sprites-screen.png",
        bench::RgbLayout(bench::SpriteSheet(192), false));
  WriteEachKind(folder + "/random-tiles", bench::RandomTileSheet(4096, 4096),
                bench::ScreenColours());
  WriteEachKind(folder + "/random-sprites", bench::SpriteSheet(16384),
                bench::SpriteColours());
  // The repair's sheets: an anti-aliased edge in every cell, and the worst
  // case, 64 colours in every cell.
  Write(folder + "/antialiased-tiles.png",
        bench::RgbLayout(bench::AntiAliasedTileSheet(4096, 4096), false));
  Write(folder + "/noise-tiles.png",
        bench::RgbLayout(bench::NoiseTileSheet(4096, 4096), false));
  return 0;
}
