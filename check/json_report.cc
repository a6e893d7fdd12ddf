/*
 * Streams the JSON report. The head object is dumped and its closing brace dropped, so the errors,
 * the warnings and, for a repaired sheet, the repairs arrays can follow entry by entry through
 * ArrayWriter. Entry chooses each finding's keys by its problem. Runs of pixels of no class and
 * sprite repairs expand to one entry per pixel, reading colours from the checked and repaired
 * images. Every piece of text goes through Text.
 */
#include "check/json_report.h"

#include <nlohmann/json.hpp>
#include <string>

#include "check/console_report.h"
#include "tiles/cell_analysis.h"

namespace check {

namespace {

// Keys stay in the order they are set.
using Json = nlohmann::ordered_json;

// Dump with indent -1 gives compact one-line text. The replace handler turns each byte that is not
// valid UTF-8 into U+FFFD instead of throwing.
std::string Text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads finding.colourCount entries from where the report keeps that finding's colours.
Json Colours(const Report& report, const Finding& finding) {
  Json list = Json::array();
  const ColourCount* colours = report.ColoursOf(finding);
  for (size_t k = 0; k < finding.colourCount; ++k) {
    list.push_back(Json{{"rgb", RgbText(colours[k].colour)},
                        {"pixels", colours[k].pixels}});
  }
  return list;
}

void PutRectangle(const Finding& f, Json* entry) {
  (*entry)["x"] = f.x;
  (*entry)["y"] = f.y;
  (*entry)["width"] = f.width;
  (*entry)["height"] = f.height;
}

// Cell problems give the cell by dividing pixel positions by kCellSide: with a side of 8, a
// finding at x 17, y 9 is row 1, column 2. kColours leaves out x and y.
Json Entry(const Report& report, const Finding& f) {
  Json entry{{"problem", ProblemName(f.problem)}};
  switch (f.problem) {
    case Problem::kColours:
    case Problem::kBrightness:
    case Problem::kTransparent:
      entry["cellRow"] = f.y / tiles::kCellSide;
      entry["cellColumn"] = f.x / tiles::kCellSide;
      if (f.problem != Problem::kColours) {
        entry["x"] = f.x;
        entry["y"] = f.y;
      }
      entry["colours"] = Colours(report, f);
      break;
    case Problem::kColumnsOutsideTiles:
    case Problem::kRowsOutsideTiles:
      PutRectangle(f, &entry);
      break;
    case Problem::kNearMarker:
      entry["x"] = f.x;
      entry["y"] = f.y;
      entry["sprite"] = f.sprite;
      // Takes only the first colour, so it expects each near-marker finding to carry at least one.
      entry["rgb"] = RgbText(report.ColoursOf(f)[0].colour);
      break;
    case Problem::kColumnsNotEncoded:
    case Problem::kTransparentDark:
    case Problem::kTransparentLight:
      entry["sprite"] = f.sprite;
      PutRectangle(f, &entry);
      entry["pixels"] = f.pixels;
      // Transparency and encoding findings list colours only when they counted some.
      if (f.colourCount > 0) entry["colours"] = Colours(report, f);
      break;
    case Problem::kNarrowSheet:
      entry["width"] = f.width;
      break;
    case Problem::kNotLoaded:
      entry["reason"] = report.notLoadedReason;
      break;
    // Problems not listed here, kColour among them, get only their "problem" key. WriteErrors
    // expands kColour runs itself.
    default:
      break;
  }
  return entry;
}

// Writes one array entry, with the comma before every entry but the first.
class ArrayWriter {
 public:
  // Writes the opening bracket at once. End closes it on the same line when nothing was added, so
  // an empty list reads "[]".
  explicit ArrayWriter(std::ostream& out) : out_(out) { out_ << "["; }
  void Add(const Json& entry) {
    out_ << (first_ ? "\n" : ",\n") << Text(entry);
    first_ = false;
  }
  void End() { out_ << (first_ ? "]" : "\n]"); }

 private:
  std::ostream& out_;
  bool first_ = true;
};

// The "errors" list: each pixel of a run of no class an entry of its own.
void WriteErrors(const Report& report, const common::Image& image,
                 std::ostream& out) {
  ArrayWriter errors(out);
  for (const Finding& error : report.errors) {
    if (error.problem != Problem::kColour) {
      errors.Add(Entry(report, error));
      continue;
    }
    // One entry per pixel of the run: a run at x 1 with width 2 gives entries for x 1 and x 2,
    // each with its own colour from the image.
    for (int x = error.x; x < error.x + error.width; ++x) {
      errors.Add(Json{{"problem", ProblemName(error.problem)},
                      {"x", x},
                      {"y", error.y},
                      {"sprite", error.sprite},
                      {"rgb", RgbText(image.PixelColour(x, error.y))}});
    }
  }
  errors.End();
}

// The "warnings" list; those of a repaired sheet say whether the sheet had
// them too.
void WriteWarnings(const Report& report, std::ostream& out) {
  ArrayWriter warnings(out);
  for (const Finding& warning : report.warnings) {
    Json entry = Entry(report, warning);
    // "madeByRepair" appears only when a repaired sheet was written.
    if (!report.repairedSheet.empty()) {
      entry["madeByRepair"] = warning.madeByRepair;
    }
    warnings.Add(entry);
  }
  warnings.End();
}

// The "repairs" list: a tile cell an entry, or each repaired sprite pixel.
void WriteRepairs(const Report& report, const common::Image& image,
                  const common::Image& repaired, std::ostream& out) {
  ArrayWriter repairs(out);
  for (const Repair& r : report.repairs) {
    // Tile repairs are one entry per cell. "kept" has one colour when both kept colours are equal,
    // and two otherwise.
    if (report.kind == SheetKind::kTiles) {
      repairs.Add(Json{
          {"cellRow", r.y / tiles::kCellSide},
          {"cellColumn", r.x / tiles::kCellSide},
          {"kept", r.kept[1] == r.kept[0]
                       ? Json::array({RgbText(r.kept[0])})
                       : Json::array({RgbText(r.kept[0]), RgbText(r.kept[1])})},
          {"pixelsChanged", r.pixels},
          {"largestChange", LargestChangeShown(r)}});
      continue;
    }
    // Sprite repairs expand like error runs. "from" is read from the checked image and "to" from
    // the repaired one.
    for (int x = r.x; x < r.x + r.width; ++x) {
      repairs.Add(Json{{"x", x},
                       {"y", r.y},
                       {"sprite", r.sprite},
                       {"from", RgbText(image.PixelColour(x, r.y))},
                       {"to", RgbText(repaired.PixelColour(x, r.y))}});
    }
  }
  repairs.End();
}

}  // namespace

void WriteJsonReport(const Report& report, const common::Image& image,
                     std::string_view sheet_path, std::ostream& out,
                     const common::Image* repaired) {
  Json head{{"sheet", std::string(sheet_path)},
            {"kind", KindName(report.kind)},
            {"width", report.width},
            {"height", report.height}};
  std::string text = Text(head);
  // A compact dump ends in '}', so dropping it leaves the head open for the lists.
  text.pop_back();  // the closing brace: the lists follow
  out << text << ",\"errors\":";
  WriteErrors(report, image, out);
  out << ",\"warnings\":";
  WriteWarnings(report, out);
  if (!report.repairedSheet.empty()) {
    out << ",\"repairs\":";
    // Dereferences repaired, so a report with a repaired sheet requires that image.
    WriteRepairs(report, image, *repaired, out);
  }
  out << "}\n";
}

}  // namespace check
