/*
 * Turns sheet kinds and problems into their report names and sorts problems into errors and
 * warnings. A Report keeps every finding's colours in one shared colours vector, and each finding
 * holds only a slice of it (firstColour, colourCount). Add and TakeWarningsOf both append to that
 * vector, so slices made earlier keep pointing at the same entries.
 */
#include "check/report.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace check {

std::string_view KindName(SheetKind kind) {
  return kind == SheetKind::kTiles ? "tiles" : "sprites";
}

std::string_view ProblemName(Problem problem) {
  switch (problem) {
    case Problem::kNotLoaded:
      return "not-loaded";
    case Problem::kDamagedData:
      return "damaged-data";
    case Problem::kColours:
      return "colours";
    case Problem::kColour:
      return "colour";
    case Problem::kBrightness:
      return "brightness";
    case Problem::kTransparent:
      return "transparent";
    case Problem::kColumnsOutsideTiles:
      return "columns-outside-tiles";
    case Problem::kRowsOutsideTiles:
      return "rows-outside-tiles";
    case Problem::kNearMarker:
      return "near-marker";
    case Problem::kColumnsNotEncoded:
      return "columns-not-encoded";
    case Problem::kNarrowSheet:
      return "narrow-sheet";
    case Problem::kTransparentDark:
      return "transparent-dark";
    case Problem::kTransparentLight:
      return "transparent-light";
  }
  // Reached only for a value outside the enum.
  return "";
}

bool IsError(Problem problem) {
  switch (problem) {
    case Problem::kNotLoaded:
    case Problem::kDamagedData:
    case Problem::kColours:
    case Problem::kColour:
      return true;
    default:
      return false;
  }
}

void Report::Add(Finding finding, const ColourCount* added, size_t count) {
  // The slice starts at the vector's old end: with 5 colours stored, adding 2 gives firstColour 5
  // and entries 5 and 6.
  finding.firstColour = colours.size();
  finding.colourCount = count;
  colours.insert(colours.end(), added, added + count);
  (IsError(finding.problem) ? errors : warnings).push_back(finding);
}

long long Report::ErrorCount() const {
  long long count = 0;
  for (const Finding& error : errors) {
    // A kColour finding is a whole run, so it counts one per pixel: a run of width 4 adds 4, and
    // any other error adds 1.
    count += error.problem == Problem::kColour ? error.width : 1;
  }
  return count;
}

double LargestChangeShown(const Repair& repair) {
  // 3.46 becomes 34.6, rounds to 35, and is shown as 3.5.
  return std::round(repair.largestChange * 10) / 10;
}

long long Report::RepairedPixels() const {
  long long pixels = 0;
  for (const Repair& repair : repairs) pixels += repair.pixels;
  return pixels;
}

long long Report::WarningsMadeByRepair() const {
  return std::count_if(warnings.begin(), warnings.end(),
                       [](const Finding& w) { return w.madeByRepair; });
}

void Report::TakeWarningsOf(Report* repaired) {
  using Place = std::tuple<Problem, int, int, int, int>;
  auto place = [](const Finding& f) {
    return Place{f.problem, f.x, f.y, f.width, f.height};
  };
  std::vector<Place> own;
  own.reserve(warnings.size());
  for (const Finding& w : warnings) own.push_back(place(w));
  // Sorted so that each repaired warning's place is found by binary search.
  std::sort(own.begin(), own.end());
  warnings.clear();
  for (Finding& w : repaired->warnings) {
    w.madeByRepair = !std::binary_search(own.begin(), own.end(), place(w));
    Finding taken = w;
    // The slice is re-based, because w.firstColour indexes the repaired report's colours, not this
    // one's.
    taken.firstColour = colours.size();
    colours.insert(colours.end(), repaired->ColoursOf(w),
                   repaired->ColoursOf(w) + w.colourCount);
    warnings.push_back(taken);
  }
}

}  // namespace check
