#include "check/console_report.h"

#include <vector>

#include "common/image_loader.h"
#include "sprites/pixel_class.h"
#include "tiles/attribute.h"
#include "tiles/cell_analysis.h"
#include "tiles/colour_tally.h"

namespace check {

using common::Colour;
using tiles::kCellSide;

std::string RgbText(Colour colour) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const int components[] = {common::RedOf(colour), common::GreenOf(colour),
                            common::BlueOf(colour)};
  std::string text = "#";
  for (int value : components) {
    text.push_back(kDigits[value >> 4]);
    text.push_back(kDigits[value & 15]);
  }
  return text;
}

namespace {

std::string Span(int first, int last) {
  return first == last ? std::to_string(first)
                       : std::to_string(first) + "-" + std::to_string(last);
}

std::string Pixels(long long n) {
  return std::to_string(n) + (n == 1 ? " pixel" : " pixels");
}

// "x 40-47, y 16-23 (cell row 2, column 5)", plural where it spans more.
std::string Place(int x, int y, int width, int height) {
  const int right = x + width - 1;
  const int bottom = y + height - 1;
  const bool rows = y / kCellSide != bottom / kCellSide;
  const bool columns = x / kCellSide != right / kCellSide;
  return "x " + Span(x, right) + ", y " + Span(y, bottom) + " (cell row" +
         (rows ? "s " : " ") + Span(y / kCellSide, bottom / kCellSide) +
         ", column" + (columns ? "s " : " ") +
         Span(x / kCellSide, right / kCellSide) + ")";
}

// "cell row 2, column 5 (x 40-47, y 16-23)" for a run of cells in a row.
std::string CellPlace(int x, int y, int width, int height) {
  const int first = x / kCellSide;
  const int last = (x + width - 1) / kCellSide;
  return std::string(first == last ? "cell" : "cells") + " row " +
         std::to_string(y / kCellSide) + ", column" +
         (first == last ? " " : "s ") + Span(first, last) + " (x " +
         Span(x, x + width - 1) + ", y " + Span(y, y + height - 1) + ")";
}

std::string ColourList(const ColourCount* colours, size_t n) {
  std::string text;
  for (size_t k = 0; k < n; ++k) {
    if (k > 0) text += ", ";
    text += RgbText(colours[k].colour) + " " + Pixels(colours[k].pixels);
  }
  return text;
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

std::string OutsideTiles(int lines) {
  return lines == 1 ? " lies outside the whole 16 x 16 tiles and holds more "
                      "than one colour: it is not converted"
                    : " lie outside the whole 16 x 16 tiles and hold more "
                      "than one colour: they are not converted";
}

std::string SpritePrefix(const Finding& finding) {
  return "sprite " + std::to_string(finding.sprite) + ", ";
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

class Writer {
 public:
  Writer(const Report& report, const common::Image& image,
         std::string_view path, std::ostream& out)
      : report_(report), image_(image), path_(path), out_(out) {}

  void Errors() {
    int runs = 0;
    long long unlisted_pixels = 0;
    int unlisted_runs = 0;
    for (const Finding& error : report_.errors) {
      if (error.problem == Problem::kColour && runs++ >= kListedRuns) {
        unlisted_pixels += error.width;
        ++unlisted_runs;
        continue;
      }
      Error(error);
    }
    if (unlisted_runs > 0) {
      out_ << "error: " << unlisted_pixels << " more "
           << (unlisted_pixels == 1 ? "pixel" : "pixels") << " of no class in "
           << unlisted_runs << " more " << (unlisted_runs == 1 ? "run" : "runs")
           << "; --json lists every one\n";
    }
  }

  void Warnings() {
    const std::vector<Finding>& warnings = report_.warnings;
    for (size_t i = 0; i < warnings.size(); ++i) {
      if (warnings[i].problem == Problem::kTransparent) {
        i = TransparentCells(i) - 1;
      } else {
        Warning(warnings[i]);
      }
    }
  }

  void Summary() {
    const long long errors = report_.ErrorCount();
    const long long warnings = report_.WarningCount();
    out_ << path_ << ": " << errors << (errors == 1 ? " error, " : " errors, ")
         << warnings << (warnings == 1 ? " warning" : " warnings") << "\n";
  }

 private:
  void Error(const Finding& e) {
    switch (e.problem) {
      case Problem::kNotLoaded:
        out_ << common::LoadFailedLine(path_, report_.notLoadedReason) << "\n";
        break;
      case Problem::kDamagedData:
        out_ << common::DamagedDataLine(path_) << "\n";
        break;
      case Problem::kColours:
        out_ << "error: " << CellPlace(e.x, e.y, e.width, e.height) << " has "
             << e.colourCount << " colours: " << ColourList(report_, e) << "\n";
        break;
      case Problem::kColour: {
        const tiles::ColourTally colours = RunColours(image_, e);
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
    out_ << "warning: ";
    switch (w.problem) {
      case Problem::kBrightness: {
        const ColourCount* c = report_.ColoursOf(w);
        const bool first_bright = tiles::IsBright(c[0].colour);
        out_ << CellPlace(w.x, w.y, w.width, w.height) << ": "
             << RgbText(c[first_bright ? 0 : 1].colour) << " is bright and "
             << RgbText(c[first_bright ? 1 : 0].colour)
             << " is not, but a cell has one bright bit: both show bright";
        break;
      }
      case Problem::kColumnsOutsideTiles:
        out_ << "pixel column" << (w.width == 1 ? " x " : "s x ")
             << Span(w.x, w.x + w.width - 1) << OutsideTiles(w.width);
        break;
      case Problem::kRowsOutsideTiles:
        out_ << "pixel row" << (w.height == 1 ? " y " : "s y ")
             << Span(w.y, w.y + w.height - 1) << OutsideTiles(w.height);
        break;
      case Problem::kNearMarker: {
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

  // Transparent-pixel warnings of adjacent cells in one cell row as one
  // line, from warnings[first]; returns the index after the group.
  size_t TransparentCells(size_t first) {
    const std::vector<Finding>& warnings = report_.warnings;
    const Finding& start = warnings[first];
    tiles::ColourTally colours;
    long long pixels = 0;
    size_t end = first;
    int right = start.x;
    while (end < warnings.size() &&
           warnings[end].problem == Problem::kTransparent &&
           warnings[end].y == start.y && warnings[end].x == right) {
      const Finding& cell = warnings[end];
      const ColourCount* stored = report_.ColoursOf(cell);
      for (size_t k = 0; k < cell.colourCount; ++k) {
        colours.Add(stored[k].colour, stored[k].pixels);
      }
      pixels += cell.pixels;
      right += cell.width;
      ++end;
    }
    out_ << "warning: "
         << CellPlace(start.x, start.y, right - start.x, start.height) << ": "
         << pixels << " transparent "
         << (pixels == 1 ? "pixel counts" : "pixels count")
         << " as the colour stored under " << (pixels == 1 ? "it: " : "them: ")
         << ColourList(colours) << "\n";
    return end;
  }

  const Report& report_;
  const common::Image& image_;
  std::string_view path_;
  std::ostream& out_;
};

}  // namespace

void WriteConsoleReport(const Report& report, const common::Image& image,
                        std::string_view sheet_path, std::ostream& out) {
  Writer writer(report, image, sheet_path, out);
  writer.Errors();
  writer.Warnings();
  writer.Summary();
}

}  // namespace check
