/*
 * Writes a Report as lines a person reads: the errors, then the warnings, then the repairs with a
 * line naming the repaired sheet, then a one-line summary, in the order WriteConsoleReport calls a
 * Writer. Each piece of text, such as a span, a pixel count, a #RRGGBB colour or a cell place, has
 * an Append form that grows a string in place and a form that returns one built on it. The Writer
 * builds the lines of errors and repairs of tile cells in one reused buffer. Runs of sprite
 * pixels, of no class or repaired, go through ListedRuns, which gives the first kListedRuns a line
 * each and sums up the rest in one.
 */
#include "check/console_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "common/image_loader.h"
#include "sprites/pixel_class.h"
#include "tiles/attribute.h"
#include "tiles/cell_analysis.h"
#include "tiles/colour_tally.h"

namespace check {

using common::Colour;
using tiles::kCellSide;

namespace {

// Appends "#RRGGBB" to *text.
void AppendRgb(Colour colour, std::string* text) {
  // Indexed by the high and then the low four bits of each 0 to 255 component, two digits each.
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const int components[] = {common::RedOf(colour), common::GreenOf(colour),
                            common::BlueOf(colour)};
  text->push_back('#');
  for (int value : components) {
    text->push_back(kDigits[value >> 4]);
    text->push_back(kDigits[value & 15]);
  }
}

}  // namespace

std::string RgbText(Colour colour) {
  std::string text;
  AppendRgb(colour, &text);
  return text;
}

// Singular only for exactly 1: "1 cell", "0 cells", "3 cells".
std::string Counted(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// With a repaired sheet, the warnings are the repaired sheet's.
std::string SummaryLine(const Report& report, std::string_view sheet_path) {
  // The counts come from the report; 0 takes the plural, as in "a.png: 1 error, 0 warnings".
  const long long errors = report.ErrorCount();
  const long long warnings = report.WarningCount();
  std::string line(sheet_path);
  line += ": " + std::to_string(errors) +
          (errors == 1 ? " error, " : " errors, ") + std::to_string(warnings) +
          (warnings == 1 ? " warning" : " warnings");
  // A report with a repaired sheet adds " in the repaired sheet", and the number of warnings made
  // by the repair only when it is above zero.
  if (!report.repairedSheet.empty()) {
    line += " in the repaired sheet";
    const long long made = report.WarningsMadeByRepair();
    if (made > 0) line += " (" + std::to_string(made) + " made by the repair)";
  }
  return line;
}

namespace {

// The pieces of a line are appended to it in place: a sheet of
// anti-aliased cells has a line for each of them, and for each repair.
void AppendNumber(long long n, std::string* text) {
  // 24 characters hold any long long in decimal with its sign, so to_chars has room for every
  // value.
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + 24, n);
  text->append(digits, end.ptr);
}

void AppendSpan(int first, int last, std::string* text) {
  AppendNumber(first, text);
  // A span of one value is written alone, "5"; otherwise as "5-9".
  if (first == last) return;
  text->push_back('-');
  AppendNumber(last, text);
}

std::string Span(int first, int last) {
  std::string text;
  AppendSpan(first, last, &text);
  return text;
}

void AppendPixels(long long n, std::string* text) {
  AppendNumber(n, text);
  *text += n == 1 ? " pixel" : " pixels";
}

std::string Pixels(long long n) {
  std::string text;
  AppendPixels(n, &text);
  return text;
}

// "x 40-47, y 16-23 (cell row 2, column 5)", plural where it spans more.
std::string Place(int x, int y, int width, int height) {
  // Right and bottom are the last pixels inside the box, so a box 8 wide from x 40 ends at 47.
  const int right = x + width - 1;
  const int bottom = y + height - 1;
  // The plural is used when the first and last pixel lie in different cells, compared by dividing
  // each by kCellSide.
  const bool rows = y / kCellSide != bottom / kCellSide;
  const bool columns = x / kCellSide != right / kCellSide;
  return "x " + Span(x, right) + ", y " + Span(y, bottom) + " (cell row" +
         (rows ? "s " : " ") + Span(y / kCellSide, bottom / kCellSide) +
         ", column" + (columns ? "s " : " ") +
         Span(x / kCellSide, right / kCellSide) + ")";
}

// "cell row 2, column 5 (x 40-47, y 16-23)" for a run of cells in a row.
void AppendCellPlace(int x, int y, int width, int height, std::string* text) {
  // The cell row is taken from y alone, so the box is read as lying within one row of cells.
  const int first = x / kCellSide;
  const int last = (x + width - 1) / kCellSide;
  *text += first == last ? "cell row " : "cells row ";
  AppendNumber(y / kCellSide, text);
  *text += first == last ? ", column " : ", columns ";
  AppendSpan(first, last, text);
  *text += " (x ";
  AppendSpan(x, x + width - 1, text);
  *text += ", y ";
  AppendSpan(y, y + height - 1, text);
  text->push_back(')');
}

std::string CellPlace(int x, int y, int width, int height) {
  std::string text;
  AppendCellPlace(x, y, width, height, &text);
  return text;
}

void AppendColourList(const ColourCount* colours, size_t n, std::string* text) {
  for (size_t k = 0; k < n; ++k) {
    if (k > 0) *text += ", ";
    AppendRgb(colours[k].colour, text);
    text->push_back(' ');
    AppendPixels(colours[k].pixels, text);
  }
}

std::string ColourList(const ColourCount* colours, size_t n) {
  std::string text;
  AppendColourList(colours, n, &text);
  return text;
}

// A tile repair's largest change, ΔE to one decimal.
void AppendChange(const Repair& repair, std::string* text) {
  // Rounded to tenths as a whole number, then split: a largest change of 3.46 gives 35, written
  // "3.5".
  const long long tenths = std::llround(LargestChangeShown(repair) * 10);
  AppendNumber(tenths / 10, text);
  text->push_back('.');
  text->push_back(static_cast<char>('0' + tenths % 10));
}

std::string ColourList(const Report& report, const Finding& finding) {
  return ColourList(report.ColoursOf(finding), finding.colourCount);
}

std::string ColourList(const tiles::ColourTally& colours) {
  return ColourList(colours.begin(), colours.size());
}

// The colours of a run of pixels of no class.
tiles::ColourTally RunColours(const common::Image& image, const Finding& run) {
  tiles::ColourTally colours;
  for (int x = run.x; x < run.x + run.width; ++x) {
    colours.Add(image.PixelColour(x, run.y));
  }
  return colours;
}

// The singular is chosen only for exactly one line of pixels.
std::string OutsideTiles(int lines) {
  return lines == 1 ? " lies outside the whole 16 x 16 tiles and holds more "
                      "than one colour: it is not converted"
                    : " lie outside the whole 16 x 16 tiles and hold more "
                      "than one colour: they are not converted";
}

std::string SpritePrefix(int sprite) {
  return "sprite " + std::to_string(sprite) + ", ";
}

std::string SpritePrefix(const Finding& finding) {
  return SpritePrefix(finding.sprite);
}

// What keeps a colour in the marker column from being a marker.
std::string MissedThresholds(Colour c) {
  std::string text;
  auto add = [&text](const char* component, int value, const char* side,
                     int threshold) {
    text += std::string(text.empty() ? "" : ", ") + component + " " +
            std::to_string(value) + " is not " + side + " " +
            std::to_string(threshold);
  };
  const sprites::MarkerTests tests = sprites::MarkerTestsOf(c);
  if (!tests.red) {
    add("red", common::RedOf(c), "below", sprites::kMarkerRedBelow);
  }
  if (!tests.green) {
    add("green", common::GreenOf(c), "above", sprites::kMarkerGreenAbove);
  }
  if (!tests.blue) {
    add("blue", common::BlueOf(c), "below", sprites::kMarkerBlueBelow);
  }
  return text;
}

// The colours of a run of repaired sprite pixels, before and after, with
// their pixel counts, the pair met first first.
struct ColourChange {
  Colour from;
  Colour to;
  int pixels;
};
// A linear search for each pixel: the list grows by one entry for each new (from, to) pair.
std::vector<ColourChange> RunChanges(const common::Image& image,
                                     const common::Image& repaired,
                                     const Repair& run) {
  std::vector<ColourChange> changes;
  for (int x = run.x; x < run.x + run.width; ++x) {
    const Colour from = image.PixelColour(x, run.y);
    const Colour to = repaired.PixelColour(x, run.y);
    auto same = [&](const ColourChange& c) {
      return c.from == from && c.to == to;
    };
    auto change = std::find_if(changes.begin(), changes.end(), same);
    if (change == changes.end()) {
      changes.push_back({from, to, 1});
    } else {
      ++change->pixels;
    }
  }
  return changes;
}

// Both prefixes end in ": ", ready for the rest of the line.
const char* WarningPrefix(const Finding& w) {
  return w.madeByRepair ? "warning (made by the repair): " : "warning: ";
}

// Lines of runs along a row, of pixels of no class or repaired ones: the
// first kListedRuns get a line each, the rest are summed up in one.
class ListedRuns {
 public:
  // Whether a run of the pixels gets a line of its own; counted otherwise.
  bool Listed(long long pixels) {
    // runs_ counts every run it is asked about, so the first kListedRuns of them are listed and
    // the rest only counted.
    if (runs_++ < kListedRuns) return true;
    unlistedPixels_ += pixels;
    ++unlistedRuns_;
    return false;
  }

  // "<prefix>N more pixels<what> in M more runs; --json lists every one",
  // when some run had no line of its own.
  void WriteRest(const char* prefix, const char* what,
                 std::ostream& out) const {
    // Nothing is written when every run got its own line.
    if (unlistedRuns_ == 0) return;
    out << prefix << unlistedPixels_ << " more "
        << (unlistedPixels_ == 1 ? "pixel" : "pixels") << what << " in "
        << unlistedRuns_ << " more " << (unlistedRuns_ == 1 ? "run" : "runs")
        << "; --json lists every one\n";
  }

 private:
  int runs_ = 0;
  long long unlistedPixels_ = 0;
  int unlistedRuns_ = 0;
};

// Holds references to the report, the image, the path and the stream; they must outlive the
// Writer's calls. repaired_ is read only by RunRepair, for the runs of a sprite repair.
class Writer {
 public:
  Writer(const Report& report, const common::Image& image,
         const common::Image* repaired, std::string_view path,
         std::ostream& out)
      : report_(report),
        image_(image),
        repaired_(repaired),
        path_(path),
        out_(out) {}

  void Errors() {
    ListedRuns runs;
    for (const Finding& error : report_.errors) {
      // Only runs of pixels of no class count against the limit; every other error gets its own
      // line.
      if (error.problem == Problem::kColour && !runs.Listed(error.width)) {
        continue;
      }
      Error(error);
    }
    runs.WriteRest("error: ", " of no class", out_);
  }

  void Warnings() {
    const std::vector<Finding>& warnings = report_.warnings;
    for (size_t i = 0; i < warnings.size(); ++i) {
      if (warnings[i].problem == Problem::kTransparent) {
        // TransparentCells returns the index after its group, and the loop's ++i then lands on it,
        // hence the - 1.
        i = TransparentCells(i) - 1;
      } else {
        Warning(warnings[i]);
      }
    }
  }

  // The repairs, one line each (runs of sprite pixels up to kListedRuns),
  // and the line that says how much was repaired, and where to.
  void Repairs() {
    // Without a repaired sheet, no repair line and no total is written.
    if (report_.repairedSheet.empty()) return;
    const bool tiles = report_.kind == SheetKind::kTiles;
    ListedRuns runs;
    for (const Repair& repair : report_.repairs) {
      // Every tile repair gets a line; only runs of sprite pixels are limited.
      if (!tiles && !runs.Listed(repair.pixels)) continue;
      if (tiles) {
        line_ = "repair: ";
        AppendCellPlace(repair.x, repair.y, repair.width, repair.height,
                        &line_);
        line_ += ": kept ";
        AppendRgb(repair.kept[0], &line_);
        // Both kept colours being the same means the cell was repaired down to one colour.
        if (repair.kept[1] == repair.kept[0]) {
          line_ += " alone";
        } else {
          line_ += " and ";
          AppendRgb(repair.kept[1], &line_);
        }
        line_ += ", ";
        AppendPixels(repair.pixels, &line_);
        line_ += " changed, largest change ";
        AppendChange(repair, &line_);
        line_.push_back('\n');
        out_ << line_;
      } else {
        RunRepair(repair);
      }
    }
    runs.WriteRest("repair: ", "", out_);
    const long long pixels = report_.RepairedPixels();
    // Tiles count cells with their pixels, as "repaired 3 cells (40 pixels) into b.png"; sprites
    // count pixels alone.
    out_ << "repaired "
         << (tiles ? Counted(static_cast<long long>(report_.repairs.size()),
                             "cell", "cells") +
                         " (" + Pixels(pixels) + ")"
                   : Pixels(pixels))
         << " into " << report_.repairedSheet << "\n";
  }

  void Summary() { out_ << SummaryLine(report_, path_) << "\n"; }

 private:
  void Error(const Finding& e) {
    switch (e.problem) {
      case Problem::kNotLoaded:
        // The wording of both lines comes from common.
        out_ << common::LoadFailedLine(path_, report_.notLoadedReason) << "\n";
        break;
      case Problem::kDamagedData:
        out_ << common::DamagedDataLine(path_) << "\n";
        break;
      case Problem::kColours:
        line_ = "error: ";
        AppendCellPlace(e.x, e.y, e.width, e.height, &line_);
        line_ += " has ";
        AppendNumber(static_cast<long long>(e.colourCount), &line_);
        line_ += " colours: ";
        AppendColourList(report_.ColoursOf(e), e.colourCount, &line_);
        line_.push_back('\n');
        out_ << line_;
        break;
      case Problem::kColour: {
        // The colours are tallied again from the image, because a run finding stores only its
        // place.
        const tiles::ColourTally colours = RunColours(image_, e);
        // A single pixel reads "pixel of no class: #RRGGBB"; a longer run adds its count and each
        // colour with its pixels.
        out_ << "error: " << SpritePrefix(e)
             << Place(e.x, e.y, e.width, e.height) << ": "
             << (e.width == 1 ? "pixel" : Pixels(e.width)) << " of no class: "
             << (e.width == 1 ? RgbText(colours[0].colour)
                              : ColourList(colours))
             << "\n";
        break;
      }
      default:
        break;
    }
  }

  void Warning(const Finding& w) {
    out_ << WarningPrefix(w);
    switch (w.problem) {
      case Problem::kBrightness: {
        const ColourCount* c = report_.ColoursOf(w);
        // Of the finding's two colours, whichever is bright is named first.
        const bool first_bright = tiles::IsBright(c[0].colour);
        out_ << CellPlace(w.x, w.y, w.width, w.height) << ": "
             << RgbText(c[first_bright ? 0 : 1].colour) << " is bright and "
             << RgbText(c[first_bright ? 1 : 0].colour)
             << " is not, but a cell has one bright bit: both show bright";
        break;
      }
      case Problem::kColumnsOutsideTiles:
        // For these warnings, width counts the columns and height the rows, which choose the
        // singular or plural.
        out_ << "pixel column" << (w.width == 1 ? " x " : "s x ")
             << Span(w.x, w.x + w.width - 1) << OutsideTiles(w.width);
        break;
      case Problem::kRowsOutsideTiles:
        out_ << "pixel row" << (w.height == 1 ? " y " : "s y ")
             << Span(w.y, w.y + w.height - 1) << OutsideTiles(w.height);
        break;
      case Problem::kNearMarker: {
        // The colour of the one near-marker pixel, which MissedThresholds explains.
        const Colour c = report_.ColoursOf(w)[0].colour;
        out_ << SpritePrefix(w) << Place(w.x, w.y, 1, 1) << ": " << RgbText(c)
             << " in the marker column looks like a marker but "
             << MissedThresholds(c) << ": the row is sprite data";
        break;
      }
      case Problem::kColumnsNotEncoded:
        out_ << SpritePrefix(w) << "rows y " << Span(w.y, w.y + w.height - 1)
             << ": " << Pixels(w.pixels) << " not empty in columns x "
             << Span(w.x, w.x + w.width - 1)
             << ", which are never encoded (/CUTRIGHT keeps them)";
        break;
      case Problem::kNarrowSheet:
        out_ << "the sheet is " << w.width
             << " pixels wide, less than one byte column of 8: every data "
                "line is an empty db (/CUTRIGHT keeps the pixels)";
        break;
      case Problem::kTransparentDark:
      case Problem::kTransparentLight:
        out_ << SpritePrefix(w) << Place(w.x, w.y, w.width, w.height) << ": "
             << w.pixels << " transparent "
             << (w.pixels == 1 ? "pixel counts" : "pixels count") << " as "
             << (w.problem == Problem::kTransparentDark ? "dark" : "light")
             << " by the colour stored under "
             << (w.pixels == 1 ? "it: " : "them: ") << ColourList(report_, w);
        break;
      default:
        break;
    }
    out_ << "\n";
  }

  void RunRepair(const Repair& run) {
    // A run is one pixel high, placed by its row and its span of columns.
    out_ << "repair: " << SpritePrefix(run.sprite)
         << Place(run.x, run.y, run.width, 1) << ": ";
    const std::vector<ColourChange> changes =
        RunChanges(image_, *repaired_, run);
    // A run longer than one pixel gives its length, then each change with its own pixel count; a
    // single pixel gives only its one change.
    if (run.width > 1) out_ << Pixels(run.width) << ": ";
    for (size_t k = 0; k < changes.size(); ++k) {
      out_ << (k > 0 ? ", " : "") << RgbText(changes[k].from) << " to "
           << RgbText(changes[k].to);
      if (run.width > 1) out_ << " " << Pixels(changes[k].pixels);
    }
    out_ << "\n";
  }

  // Transparent-pixel warnings of adjacent cells in one cell row as one
  // line, from warnings[first]; returns the index after the group.
  size_t TransparentCells(size_t first) {
    // A cell joins the group only when it is a transparent warning in the same row that starts at
    // the x where the last one ended and agrees on madeByRepair: cells at x 0 and 8, each 8 wide,
    // join, while one at x 24 starts a new line.
    const std::vector<Finding>& warnings = report_.warnings;
    const Finding& start = warnings[first];
    tiles::ColourTally colours;
    long long pixels = 0;
    size_t end = first;
    int right = start.x;
    while (end < warnings.size() &&
           warnings[end].problem == Problem::kTransparent &&
           warnings[end].y == start.y && warnings[end].x == right &&
           warnings[end].madeByRepair == start.madeByRepair) {
      const Finding& cell = warnings[end];
      const ColourCount* stored = report_.ColoursOf(cell);
      for (size_t k = 0; k < cell.colourCount; ++k) {
        // The colours of the grouped cells are merged, with their pixel counts added together.
        colours.Add(stored[k].colour, stored[k].pixels);
      }
      pixels += cell.pixels;
      right += cell.width;
      ++end;
    }
    out_ << WarningPrefix(start)
         << CellPlace(start.x, start.y, right - start.x, start.height) << ": "
         << pixels << " transparent "
         << (pixels == 1 ? "pixel counts" : "pixels count")
         << " as the colour stored under " << (pixels == 1 ? "it: " : "them: ")
         << ColourList(colours) << "\n";
    return end;
  }

  const Report& report_;
  const common::Image& image_;
  const common::Image* repaired_;
  std::string_view path_;
  std::ostream& out_;
  // Kept as a member so that each line's assignment reuses the room of the one before.
  std::string line_;  // the line being built, its room kept for the next
};

}  // namespace

void WriteConsoleReport(const Report& report, const common::Image& image,
                        std::string_view sheet_path, std::ostream& out,
                        const common::Image* repaired) {
  Writer writer(report, image, repaired, sheet_path, out);
  // Errors, warnings and repairs are each written in the report's order, and the summary always
  // comes last.
  writer.Errors();
  writer.Warnings();
  writer.Repairs();
  writer.Summary();
}

}  // namespace check
