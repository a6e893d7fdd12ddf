// Writes the drawn sheets (testing/drawn_sheets.h) as RGB PNGs into the
// folder given (fix-sky.tiles.png, ...), and with --screen also each sheet as
// the screen shows it, four times as large: before (every pixel in its own
// screen colour), after the repair, and after a repair by the rule of the file
// alone. Prints, for each sheet, its repaired cells with the screen difference
// and the cells shown in one screen colour, once by the rule of the file alone
// and once by the screen.
//   make_drawn_sheets [--screen] FOLDER
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check/colour_distance.h"
#include "check/screen_reference.h"
#include "testing/drawn_sheets.h"
#include "testing/test_util.h"
#include "tiles/attribute.h"
#include "tiles/cell_analysis.h"

namespace {

using common::Colour;
using testing_util::DrawnSheet;

constexpr int kScale = 4;

struct Tally {
  int cells = 0;
  double screen = 0;
  int collapsed = 0;
};

// The sheet's pixels of cell (cx, cy).
void CellOf(const DrawnSheet& sheet, int cx, int cy, tiles::CellPixels* cell) {
  for (int p = 0; p < tiles::kCellPixels; ++p) {
    (*cell)[p] =
        sheet.pixels[static_cast<size_t>(cy * 8 + p / 8) * sheet.width +
                     cx * 8 + p % 8];
  }
}

// The cell's pixels as the screen shows them: each alone, or by the cell's
// attribute.
void Show(const tiles::CellPixels& cell, bool alone, Colour* shown) {
  bool bright = false;
  for (Colour c : cell) bright = bright || tiles::IsBright(c);
  for (int p = 0; p < tiles::kCellPixels; ++p) {
    shown[p] = tiles::ScreenColour(tiles::ColourBits(cell[p]),
                                   alone ? tiles::IsBright(cell[p]) : bright);
  }
}

void WriteScreen(const std::string& path, const DrawnSheet& sheet,
                 const std::vector<Colour>& shown) {
  std::vector<Colour> large;
  for (int y = 0; y < sheet.height * kScale; ++y) {
    for (int x = 0; x < sheet.width * kScale; ++x) {
      large.push_back(
          shown[static_cast<size_t>(y / kScale) * sheet.width + x / kScale]);
    }
  }
  testing_util::WriteFile(
      path,
      testing_util::RgbPng(sheet.width * kScale, sheet.height * kScale, large));
}

}  // namespace

int main(int argc, char** argv) {
  const bool screen = argc == 3 && std::strcmp(argv[1], "--screen") == 0;
  if (argc != 2 && !screen) {
    std::fprintf(stderr, "usage: make_drawn_sheets [--screen] FOLDER\n");
    return 2;
  }
  const std::string folder = argv[argc - 1];
  for (const DrawnSheet& sheet : testing_util::DrawnSheets()) {
    const std::string stem = folder + "/fix-" + sheet.name;
    testing_util::WriteFile(
        stem + ".tiles.png",
        testing_util::RgbPng(sheet.width, sheet.height, sheet.pixels));
    std::vector<Colour> before(sheet.pixels.size());
    std::vector<Colour> after(sheet.pixels.size());
    std::vector<Colour> after_by_file(sheet.pixels.size());
    Tally by_file;
    Tally by_screen;
    for (int cy = 0; cy < sheet.height / 8; ++cy) {
      for (int cx = 0; cx < sheet.width / 8; ++cx) {
        tiles::CellPixels cell;
        CellOf(sheet, cx, cy, &cell);
        Colour alone[tiles::kCellPixels];
        Colour repaired[tiles::kCellPixels];
        Colour repaired_by_file[tiles::kCellPixels];
        Show(cell, true, alone);
        tiles::ColourTally colours;
        tiles::ColourPair pair;
        if (tiles::AnalyseCell(cell, &colours, &pair)) {
          Show(cell, false, repaired);
          Show(cell, false, repaired_by_file);
        } else {
          const check_test::CellRepair file = check_test::BestInFile(cell);
          const check_test::CellRepair shown = check_test::BestOnScreen(cell);
          const std::pair<Tally*, const check_test::CellRepair*> kinds[] = {
              {&by_file, &file}, {&by_screen, &shown}};
          for (const auto& [tally, repair] : kinds) {
            ++tally->cells;
            tally->screen += repair->screen;
            tally->collapsed += check_test::Collapsed(cell, repair->to);
          }
          Show(shown.to, false, repaired);
          Show(file.to, false, repaired_by_file);
        }
        for (int p = 0; p < tiles::kCellPixels; ++p) {
          const size_t at = static_cast<size_t>(cy * 8 + p / 8) * sheet.width +
                            cx * 8 + p % 8;
          before[at] = alone[p];
          after[at] = repaired[p];
          after_by_file[at] = repaired_by_file[p];
        }
      }
    }
    if (screen) {
      WriteScreen(stem + "-screen-before.png", sheet, before);
      WriteScreen(stem + "-screen-after.png", sheet, after);
      WriteScreen(stem + "-screen-by-file.png", sheet, after_by_file);
    }
    std::printf(
        "%s: %d cells repaired; by the file: screen difference %.1f, %d "
        "shown in one screen colour; by the screen: %.1f, %d\n",
        sheet.name.c_str(), by_file.cells, check::DeltaE(by_file.screen),
        by_file.collapsed, check::DeltaE(by_screen.screen),
        by_screen.collapsed);
  }
  return 0;
}
