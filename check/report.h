// What a check of a sheet finds: errors (the conversion would stop) and
// warnings (it completes, but loses or alters something), each tied to the
// pixels it concerns. Filled by the tile and sprite checks, read by the
// console report, the JSON report and the picture.
#ifndef CHECK_REPORT_H_
#define CHECK_REPORT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/colour.h"
#include "sprites/sprite_scanner.h"
#include "tiles/colour_tally.h"

namespace check {

enum class SheetKind { kTiles, kSprites };

// "tiles" or "sprites".
std::string_view KindName(SheetKind kind);

enum class Problem {
  // Errors.
  kNotLoaded,    // no image: missing, unreadable, not a PNG
  kDamagedData,  // image data broken after a good header
  kColours,      // a tile cell of more than two colours
  kColour,       // a run of sprite pixels of no class along one row
  // Warnings of tile sheets.
  kBrightness,           // a bright and a plain colour share a cell
  kTransparent,          // a cell holds transparent pixels
  kColumnsOutsideTiles,  // pixel columns right of the last whole tile
  kRowsOutsideTiles,     // pixel rows below the last whole tile
  // Warnings of sprite sheets.
  kNearMarker,         // a marker-column pixel that misses a threshold
  kColumnsNotEncoded,  // non-empty pixels right of the last byte column
  kNarrowSheet,        // less than one byte column wide
  kTransparentDark,    // transparent pixels that count as dark
  kTransparentLight,   // transparent pixels that count as light
};

// The plain name of a problem, the "problem" value of the JSON report.
std::string_view ProblemName(Problem problem);
bool IsError(Problem problem);

using tiles::ColourCount;

// One finding and the pixel rectangle it concerns. A kColour finding is a
// run of width pixels along row y; its colours are read from the image.
struct Finding {
  Problem problem;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int sprite = -1;  // the sprite's index, in sprite sheets
  int pixels = 0;   // how many pixels the finding is about
  // Its colours: Report::colours[firstColour .. firstColour + colourCount).
  size_t firstColour = 0;
  size_t colourCount = 0;
  // A warning of a repaired sheet that the sheet itself did not have.
  bool madeByRepair = false;
};

// One repair of --fix: a tile cell brought down to two of its colours, or a
// run of sprite pixels along row y given a class. A run's colours are read
// from the sheet (before) and the repaired sheet (after).
struct Repair {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int sprite = -1;  // the sprite's index, in sprite sheets
  int pixels = 0;   // pixels changed
  // Tile cells: the two colours kept, the one met first first (the same
  // colour twice when one alone is kept), and the largest colour difference
  // (ΔE) of a changed pixel.
  common::Colour kept[2] = {0, 0};
  double largestChange = 0;
};

// A tile repair's largest change as the reports give it: ΔE to one
// decimal.
double LargestChangeShown(const Repair& repair);

struct Report {
  SheetKind kind = SheetKind::kTiles;
  int width = 0;
  int height = 0;
  std::vector<Finding> errors;
  std::vector<Finding> warnings;
  std::vector<ColourCount> colours;
  // Sprite sheets: every sprite the converter would write, in sheet order.
  std::vector<sprites::SpriteExtent> sprites;
  // Why the image could not be loaded, with a kNotLoaded error.
  std::string notLoadedReason;
  // What --fix changed, in the order of the errors it mends, and where the
  // repaired sheet was written (empty: no repaired sheet).
  std::vector<Repair> repairs;
  std::string repairedSheet;

  // Adds the finding to errors or warnings by its problem, with the given
  // colours (none by default).
  void Add(Finding finding, const ColourCount* colours = nullptr,
           size_t count = 0);
  void Add(Finding finding, const tiles::ColourTally& colours) {
    Add(finding, colours.begin(), colours.size());
  }

  // One for each cell or each pixel in error: the entries of the JSON
  // report's "errors". A run of pixels counts each pixel.
  long long ErrorCount() const;
  long long RepairedPixels() const;
  long long WarningCount() const {
    return static_cast<long long>(warnings.size());
  }
  long long WarningsMadeByRepair() const;

  // Takes the warnings of the repaired sheet's check in place of this
  // sheet's own, each marked madeByRepair unless this sheet had the same
  // problem at the same place, with their colours; the repaired check's
  // own warnings are marked too.
  void TakeWarningsOf(Report* repaired);

  const ColourCount* ColoursOf(const Finding& finding) const {
    return colours.data() + finding.firstColour;
  }
};

}  // namespace check

#endif  // CHECK_REPORT_H_
