/*
 * Builds benchmark sheets pixel by pixel from a splitmix64 generator seeded by a constant and the
 * sheet's size, then turns them into PNG layouts or images. Tile sheets draw from the fifteen
 * screen colours, which are built once from tiles::ScreenColour. The cell, edge and noise sheets
 * fill 8 x 8 cells in row order, so each cell's pixels depend on every draw made before it. Sprite
 * sheets put a marker row after every 16 rows of random pixel classes. PaletteLayout maps each
 * pixel to its palette index, and ToImage copies pixels into an image's RGB rows.
 */
#include "bench/sheets.h"

#include <cstdint>
#include <unordered_map>

#include "sprites/pixel_class.h"
#include "tiles/attribute.h"

namespace bench {
namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Reduces a draw to [0, n) by remainder, so n must be positive.
  int Below(int n) {
    return static_cast<int>(Next() % static_cast<uint64_t>(n));
  }

 private:
  uint64_t state_;
};

using sprites::kDarkColour;
using sprites::kEmptyColour;
using sprites::kLightColour;
constexpr Colour kMarker = 0x00FF00;  // strong green
constexpr int kSpriteSheetWidth = 256;
constexpr int kSpriteRows = 16;

}  // namespace

const std::vector<Colour>& ScreenColours() {
  static const std::vector<Colour> colours = [] {
    std::vector<Colour> list;
    for (bool bright : {false, true}) {
      for (int bits = 0; bits < 8; ++bits) {
        // Eight dim colours plus the seven bright ones with bits 1 to 7 make fifteen in all.
        if (bright && bits == 0) continue;  // black is not brighter
        list.push_back(tiles::ScreenColour(static_cast<uint8_t>(bits), bright));
      }
    }
    return list;
  }();
  return colours;
}

namespace {

// A sheet of width x height black pixels.
Sheet BlankSheet(int width, int height) {
  Sheet sheet;
  sheet.width = width;
  sheet.height = height;
  sheet.pixels.resize(static_cast<size_t>(width) * height);
  return sheet;
}

// A tile sheet of screen colours, one or two in every 8 x 8 cell; with
// every_cell_two, two in every cell.
Sheet CellSheet(int width, int height, uint64_t seed, bool every_cell_two) {
  const std::vector<Colour>& colours = ScreenColours();
  const int n = static_cast<int>(colours.size());
  Sheet sheet = BlankSheet(width, height);
  // Width sits in the low bits and height minus width in the high 32 bits, so the seed changes
  // with either side.
  Random random(seed + static_cast<uint64_t>(width) +
                (static_cast<uint64_t>(height - width) << 32));
  // Only whole cells are filled; any rows or columns past the last multiple of 8 stay as
  // BlankSheet left them.
  for (int cy = 0; cy < height / 8; ++cy) {
    for (int cx = 0; cx < width / 8; ++cx) {
      int first_index = random.Below(n);
      Colour first = colours[first_index];
      Colour second = first;
      uint64_t bits = 0;
      // Unless every cell must hold two colours, a coin flip leaves about half the cells with one
      // colour and all-zero bits.
      if (every_cell_two || (random.Next() & 1)) {
        // Adding 1 plus a value below n - 1, modulo n, gives any index except first_index: with n
        // = 15 and first_index 14, offsets 1 to 14 give indices 0 to 13.
        second = colours[(first_index + 1 + random.Below(n - 1)) % n];
        // Both colours appear: the first in pixel 0, the second in pixel 63.
        bits = (random.Next() & ~1ull) | (1ull << 63);
      }
      for (int r = 0; r < 8; ++r) {
        Colour* row =
            &sheet.pixels[static_cast<size_t>(cy * 8 + r) * width + cx * 8];
        for (int c = 0; c < 8; ++c) {
          // Bit r * 8 + c selects the second colour for row r, column c of the cell.
          row[c] = (bits >> (r * 8 + c)) & 1 ? second : first;
        }
      }
    }
  }
  return sheet;
}

}  // namespace

Sheet TileSheet(int width, int height) {
  return CellSheet(width, height, 0x7117E5u, false);
}

Sheet RandomTileSheet(int width, int height) {
  return CellSheet(width, height, 0x2A4D0Au, true);
}

namespace {

// a and b mixed: b's share is weight sixteenths, rounded.
Colour Blend(Colour a, Colour b, int weight) {
  auto mix = [weight](int x, int y) {
    // Adding 8 rounds to nearest: weight 0 gives x, 16 gives y, and x = 0, y = 255, weight 4 gives
    // (1020 + 8) / 16 = 64.
    return (x * (16 - weight) + y * weight + 8) / 16;
  };
  return common::ColourFrom(mix(common::RedOf(a), common::RedOf(b)),
                            mix(common::GreenOf(a), common::GreenOf(b)),
                            mix(common::BlueOf(a), common::BlueOf(b)));
}

// Draws one cell of an anti-aliased edge at (left, top) of the sheet: two
// different screen colours on either side of a random line, each pixel the
// blend of its 4 x 4 points. Returns the number of its colours.
int DrawEdgeCell(Random* random, int left, int top, Sheet* sheet) {
  const std::vector<Colour>& colours = ScreenColours();
  const int n = static_cast<int>(colours.size());
  const int first = random->Below(n);
  const Colour a = colours[first];
  const Colour b = colours[(first + 1 + random->Below(n - 1)) % n];
  // The line: points (x, y) in eighths of a pixel with dx * x + dy * y =
  // offset, through the cell.
  const int dx = random->Below(33) - 16;
  // Both slopes lie in -16 to 16; when both are 0 every sample falls on one side, the cell is a
  // single colour, and the caller draws again.
  const int dy = random->Below(33) - 16;
  // dx * 32 + dy * 32 is the line's value at the cell's centre, 32 eighths in from each side,
  // shifted by up to 128 either way so the line passes near the centre.
  const int offset = (dx * 32 + dy * 32) + (random->Below(33) - 16) * 8;
  std::vector<Colour> seen;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      int weight = 0;
      for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
          // Sample (i, j) sits at the centre of its quarter of the pixel, 2 * i + 1 eighths in;
          // weight counts the samples past the line, 0 to 16, and becomes b's share.
          weight +=
              dx * (8 * c + 2 * i + 1) + dy * (8 * r + 2 * j + 1) > offset;
        }
      }
      const Colour pixel = Blend(a, b, weight);
      sheet->pixels[static_cast<size_t>(top + r) * sheet->width + left + c] =
          pixel;
      bool met = false;
      // A linear scan over the few colours seen so far counts distinct ones; there are at most 17,
      // one per weight.
      for (Colour s : seen) met |= s == pixel;
      if (!met) seen.push_back(pixel);
    }
  }
  return static_cast<int>(seen.size());
}

}  // namespace

Sheet AntiAliasedTileSheet(int width, int height) {
  Sheet sheet = BlankSheet(width, height);
  Random random(0xA17A5ED + static_cast<uint64_t>(width) * height);
  for (int top = 0; top + 8 <= height; top += 8) {
    for (int left = 0; left + 8 <= width; left += 8) {
      // Another line until the edge crosses the cell as wanted.
      int colours = 0;
      do {
        // Each retry draws new colours and a new line for the same cell and overwrites the earlier
        // attempt's pixels.
        colours = DrawEdgeCell(&random, left, top, &sheet);
      } while (colours < 3 || colours > 12);
    }
  }
  return sheet;
}

Sheet NoiseTileSheet(int width, int height) {
  Sheet sheet = BlankSheet(width, height);
  Random random(0x5E1F0153 + static_cast<uint64_t>(width) * height);
  for (int top = 0; top + 8 <= height; top += 8) {
    for (int left = 0; left + 8 <= width; left += 8) {
      const int base[3] = {random.Below(192), random.Below(192),
                           random.Below(192)};
      std::vector<Colour> seen;
      // Draws again until 64 distinct colours are found; each channel ranges over base plus 0 to
      // 63, at most 191 + 63 = 254, and the pixels keep the order in which they were first drawn.
      while (seen.size() < 64) {
        int c[3];
        for (int k = 0; k < 3; ++k) c[k] = base[k] + random.Below(64);
        const Colour pixel = common::ColourFrom(c[0], c[1], c[2]);
        bool met = false;
        for (Colour s : seen) met |= s == pixel;
        if (!met) seen.push_back(pixel);
      }
      for (int p = 0; p < 64; ++p) {
        // Pixel p goes to row p / 8, column p % 8 of the cell.
        sheet.pixels[static_cast<size_t>(top + p / 8) * width + left + p % 8] =
            seen[p];
      }
    }
  }
  return sheet;
}

const std::vector<Colour>& SpriteColours() {
  static const std::vector<Colour> colours = {kDarkColour, kLightColour,
                                              kEmptyColour, kMarker};
  return colours;
}

Sheet SpriteSheet(int height) {
  Sheet sheet;
  sheet.width = kSpriteSheetWidth;
  sheet.height = height;
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height,
                      kEmptyColour);
  // The seed does not depend on height, and only non-marker rows draw, so a shorter sheet's rows
  // are the start of a taller one's.
  Random random(0x5B417E5u);
  const Colour classes[] = {kDarkColour, kLightColour, kEmptyColour};
  for (int y = 0; y < height; ++y) {
    Colour* row = &sheet.pixels[static_cast<size_t>(y) * sheet.width];
    // Rows 16, 33, 50 and every seventeenth row after them are marker rows.
    if (y % (kSpriteRows + 1) == kSpriteRows) {
      row[0] = kMarker;  // the rest of a marker row is never read
    } else {
      for (int x = 0; x < sheet.width; ++x) row[x] = classes[random.Below(3)];
    }
  }
  return sheet;
}

testing_util::PngLayout RgbLayout(const Sheet& sheet, bool interlaced) {
  return testing_util::RgbLayout(sheet.width, sheet.height, sheet.pixels,
                                 interlaced);
}

testing_util::PngLayout PaletteLayout(const Sheet& sheet,
                                      const std::vector<Colour>& palette) {
  std::unordered_map<Colour, uint16_t> index_of;
  for (size_t i = 0; i < palette.size(); ++i) {
    // emplace keeps the first index of a colour that appears twice in the palette.
    index_of.emplace(palette[i], static_cast<uint16_t>(i));
  }
  testing_util::PngLayout layout;
  layout.width = sheet.width;
  layout.height = sheet.height;
  // Colour type 3 is PNG's indexed colour.
  layout.colourType = 3;
  layout.palette = palette;
  layout.samples.reserve(sheet.pixels.size());
  // at throws std::out_of_range for a pixel whose colour is not in the palette.
  for (Colour c : sheet.pixels) layout.samples.push_back(index_of.at(c));
  return layout;
}

bool ToImage(const Sheet& sheet, common::Image* image) {
  // Nothing is copied when allocation fails.
  if (!image->Allocate(sheet.width, sheet.height)) return false;
  for (int y = 0; y < sheet.height; ++y) {
    uint8_t* row = image->MutableRow(y);
    const Colour* source = &sheet.pixels[static_cast<size_t>(y) * sheet.width];
    for (int x = 0; x < sheet.width; ++x) {
      uint8_t* p = row + static_cast<size_t>(x) * common::Image::kRgbBytes;
      p[common::Image::kRed] = static_cast<uint8_t>(common::RedOf(source[x]));
      p[common::Image::kGreen] =
          static_cast<uint8_t>(common::GreenOf(source[x]));
      p[common::Image::kBlue] = static_cast<uint8_t>(common::BlueOf(source[x]));
    }
  }
  return true;
}

}  // namespace bench
