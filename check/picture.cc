#include "check/picture.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/console_report.h"
#include "sprites/byte_column.h"
#include "sprites/pixel_class.h"
#include "sprites/sprite_pass.h"
#include "tiles/attribute.h"
#include "tiles/cell_analysis.h"

namespace check {

using common::Colour;
using common::Image;
using tiles::kCellSide;

PictureLayout LayoutFor(int width, int height) {
  const int side = std::max({width, height, 1});
  PictureLayout layout;
  layout.up = std::clamp(1024 / side, 1, 16);
  layout.down = (side + 4095) / 4096;
  // Thin enough to leave most of a marked pixel in sight; the margin has
  // room for two marks drawn around a pixel on the sheet's edge.
  layout.frame = std::clamp(layout.up / 3, 1, 5);
  layout.left = layout.top = 2 * (layout.frame + 2) + 4;
  return layout;
}

Rect MapToPicture(const PictureLayout& layout, int x, int y, int width,
                  int height) {
  auto ceil = [&layout](int scaled) {
    return (scaled + layout.down - 1) / layout.down;
  };
  const int left = layout.left + x * layout.up / layout.down;
  const int top = layout.top + y * layout.up / layout.down;
  const int right = layout.left + ceil((x + width) * layout.up);
  const int bottom = layout.top + ceil((y + height) * layout.up);
  return {left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
}

namespace {

constexpr Rgb kChequerLight = 0x8C8CA0;
constexpr Rgb kChequerDark = 0x6E6E82;

Rgb RgbOf(Colour c) {
  return static_cast<Rgb>(common::RedOf(c)) << 16 |
         static_cast<Rgb>(common::GreenOf(c)) << 8 |
         static_cast<Rgb>(common::BlueOf(c));
}

// Two thirds of the way to mid grey: shown, but plainly not output.
Rgb Faded(Rgb rgb) {
  Rgb faded = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const Rgb v = (rgb >> shift) & 255;
    faded |= ((v + 2 * 128) / 3) << shift;
  }
  return faded;
}

Rgb Chequer(int x, int y) {
  return ((x + y) & 1) ? kChequerDark : kChequerLight;
}

// What the picture shows at sheet pixel (x, y) of a tile sheet.
class TilePixels {
 public:
  TilePixels(const Report& report, const Image& image,
             const tiles::CellTables& tables)
      : image_(image),
        tables_(tables),
        grid_(tiles::CellGridOf(image)),
        inError_(static_cast<size_t>(grid_.cellsAcross) * grid_.cellsDown) {
    for (const Finding& error : report.errors) {
      if (error.problem == Problem::kColours) {
        inError_[Cell(error.x / kCellSide, error.y / kCellSide)] = true;
      }
    }
  }

  Rgb At(int x, int y) const {
    const Rgb sheet = RgbOf(image_.PixelColour(x, y));
    const int cx = x / kCellSide;
    const int cy = y / kCellSide;
    if (cx >= grid_.cellsAcross || cy >= grid_.cellsDown) return Faded(sheet);
    if (inError_[Cell(cx, cy)]) return sheet;
    if (cx >= tiles::kTileCells * grid_.tilesAcross() ||
        cy >= tiles::kTileCells * grid_.tilesDown()) {
      return Faded(sheet);
    }
    const tiles::AttributeFields attribute =
        tiles::DecodeAttribute(tables_.Attribute(cx, cy));
    const bool set = tiles::PixelIsSet(tables_.PixelByte(cx, y), x % kCellSide);
    return RgbOf(tiles::ScreenColour(set ? attribute.set : attribute.clear,
                                     attribute.bright));
  }

  // Whether some pixel is outside whole tiles.
  bool AnyFaded() const {
    return image_.width() > tiles::kTileSide * grid_.tilesAcross() ||
           image_.height() > tiles::kTileSide * grid_.tilesDown();
  }

 private:
  size_t Cell(int cx, int cy) const {
    return static_cast<size_t>(cy) * grid_.cellsAcross + cx;
  }

  const Image& image_;
  const tiles::CellTables& tables_;
  tiles::CellGrid grid_;
  std::vector<bool> inError_;
};

// What the picture shows at sheet pixel (x, y) of a sprite sheet.
class SpritePixels {
 public:
  SpritePixels(const Report& report, const Image& image)
      : report_(report), image_(image), spriteOfRow_(image.height(), -1) {
    for (size_t i = 0; i < report.sprites.size(); ++i) {
      const sprites::SpriteExtent& e = report.sprites[i];
      for (int r = 0; r < e.height; ++r) {
        spriteOfRow_[e.top + r] = static_cast<int>(i);
      }
    }
  }

  Rgb At(int x, int y) const {
    const Colour colour = image_.PixelColour(x, y);
    const int i = spriteOfRow_[y];
    if (i < 0) return RgbOf(colour);  // a marker row
    const sprites::SpriteExtent& e = report_.sprites[i];
    if (x >= sprites::EncodedImageColumns(image_, e)) {
      return Faded(RgbOf(colour));
    }
    if (y - e.top < e.firstOutputRow) return Faded(Chequer(x, y));
    switch (sprites::ClassOf(colour)) {
      case sprites::PixelClass::kDark:
        return RgbOf(sprites::kDarkColour);
      case sprites::PixelClass::kLight:
        return RgbOf(sprites::kLightColour);
      case sprites::PixelClass::kEmpty:
        return Chequer(x, y);
      default:
        return RgbOf(colour);
    }
  }

  bool AnyFaded() const {
    for (const sprites::SpriteExtent& e : report_.sprites) {
      if (e.height > 0 &&
          (sprites::EncodedImageColumns(image_, e) < image_.width() ||
           e.firstOutputRow > 0)) {
        return true;
      }
    }
    return false;
  }

 private:
  const Report& report_;
  const Image& image_;
  std::vector<int> spriteOfRow_;
};

enum class Swatch { kFrame, kHatch, kFaded, kNone };

struct LegendLine {
  Swatch swatch;
  Rgb rgb;
  std::string text;
};

struct MarkStyle {
  Swatch swatch;
  Rgb rgb;
  const char* text;
};

MarkStyle StyleOf(Problem problem) {
  switch (problem) {
    case Problem::kColours:
      return {Swatch::kFrame, kErrorMark, "cell of more than two colours"};
    case Problem::kColour:
      return {Swatch::kFrame, kErrorMark, "pixels of no class"};
    case Problem::kDamagedData:
      return {Swatch::kNone, 0, "image data damaged: later pixels read black"};
    case Problem::kBrightness:
      return {Swatch::kFrame, kBrightnessMark,
              "bright and plain colour in a cell: both show bright"};
    case Problem::kTransparent:
      return {Swatch::kFrame, kTransparentMark,
              "transparent pixels read as their stored colour"};
    case Problem::kColumnsOutsideTiles:
    case Problem::kRowsOutsideTiles:
      return {Swatch::kHatch, kLostMark,
              "outside whole tiles and drawn on: not converted"};
    case Problem::kNearMarker:
      return {Swatch::kFrame, kNearMarkerMark,
              "almost a marker: the row is sprite data"};
    case Problem::kColumnsNotEncoded:
      return {Swatch::kHatch, kLostMark, "never encoded, /cutright keeps them"};
    case Problem::kNarrowSheet:
      return {Swatch::kHatch, kLostMark,
              "narrower than 8: every data line empty"};
    case Problem::kTransparentDark:
      return {Swatch::kFrame, kTransparentMark,
              "transparent pixels counted as dark"};
    case Problem::kTransparentLight:
      return {Swatch::kFrame, kTransparentMark,
              "transparent pixels counted as light"};
    default:
      return {Swatch::kNone, 0, ""};
  }
}

// The transparent cell warnings[*i] with the transparent cells right of it
// in its row, as one finding; *i moves to the last of them.
Finding TransparentRun(const std::vector<Finding>& warnings, size_t* i) {
  Finding run = warnings[*i];
  while (*i + 1 < warnings.size() &&
         warnings[*i + 1].problem == Problem::kTransparent &&
         warnings[*i + 1].y == run.y &&
         warnings[*i + 1].x == run.x + run.width) {
    run.width += warnings[++*i].width;
  }
  return run;
}

// How many of each problem the report holds, by the problem's number: a run
// of sprite pixels counts each pixel.
std::vector<long long> ProblemCounts(const Report& report) {
  std::vector<long long> counts(
      static_cast<size_t>(Problem::kTransparentLight) + 1);
  for (const std::vector<Finding>* list : {&report.errors, &report.warnings}) {
    for (const Finding& f : *list) {
      counts[static_cast<size_t>(f.problem)] +=
          f.problem == Problem::kColour ? f.width : 1;
    }
  }
  return counts;
}

// The legend's line of the repairs: cells, or pixels, repaired.
LegendLine RepairLine(const Report& report) {
  const bool tiles = report.kind == SheetKind::kTiles;
  const long long count = tiles ? static_cast<long long>(report.repairs.size())
                                : report.RepairedPixels();
  return {Swatch::kFrame, kRepairMark,
          std::string(tiles ? "repaired cells, two colours kept"
                            : "repaired pixels, given a class") +
              " (" + std::to_string(count) + ")"};
}

std::vector<LegendLine> Legend(const Report& report, bool any_faded) {
  std::vector<LegendLine> lines;
  lines.push_back({Swatch::kNone, 0,
                   std::string(KindName(report.kind)) + ": " +
                       Counted(report.ErrorCount(), "error", "errors") + ", " +
                       Counted(report.WarningCount(), "warning", "warnings")});
  // One line per problem found, in the order of the problem list.
  const std::vector<long long> counts = ProblemCounts(report);
  // Problems of one mark and text (columns and rows outside the tiles)
  // share a line.
  for (size_t p = 0; p < counts.size(); ++p) {
    const MarkStyle style = StyleOf(static_cast<Problem>(p));
    if (counts[p] == 0 || style.text[0] == '\0') continue;
    long long count = counts[p];
    while (p + 1 < counts.size() &&
           std::string_view(StyleOf(static_cast<Problem>(p + 1)).text) ==
               style.text) {
      count += counts[++p];
    }
    lines.push_back(
        {style.swatch, style.rgb,
         std::string(style.text) + " (" + std::to_string(count) + ")"});
  }
  if (!report.repairs.empty()) lines.push_back(RepairLine(report));
  if (report.kind == SheetKind::kSprites) {
    lines.push_back(
        {Swatch::kNone, 0, "black: dark, white: light, chequer: empty"});
  }
  if (any_faded) {
    lines.push_back({Swatch::kFaded, 0, "faded: not in the output"});
  }
  return lines;
}

class Painter {
 public:
  Painter(const PictureLayout& layout, Canvas* canvas)
      : layout_(layout), canvas_(canvas) {}

  Rect Map(int x, int y, int width, int height) const {
    return MapToPicture(layout_, x, y, width, height);
  }

  template <typename Pixels>
  void Sheet(const Pixels& pixels, int width, int height) {
    const Rect area = Map(0, 0, width, height);
    for (int py = 0; py < area.height; ++py) {
      const int y = std::min(py * layout_.down / layout_.up, height - 1);
      for (int px = 0; px < area.width; ++px) {
        const int x = std::min(px * layout_.down / layout_.up, width - 1);
        canvas_->Set(area.x + px, area.y + py, pixels.At(x, y));
      }
    }
  }

  // A band with its black lines on each side, thickness + 2 in all.
  int Band() const { return layout_.frame + 2; }

  // A frame on the finding's rectangle grown by the given pixels on every
  // side (shrunk when negative).
  void FrameGrown(const Finding& f, int by, Rgb rgb) {
    const Rect r = Map(f.x, f.y, f.width, f.height);
    canvas_->Frame({r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by},
                   layout_.frame, rgb);
  }

  // Cell and area marks on their rectangle's edge, half in, half out, so
  // that the pixels along the edge stay in sight.
  void FrameOnEdge(const Finding& f, Rgb rgb) {
    FrameGrown(f, Band() / 2, rgb);
  }

  // Inside any mark on the rectangle's edge, so that both show.
  void FrameWithin(const Finding& f, Rgb rgb) {
    FrameGrown(f, -(Band() - Band() / 2 + 1), rgb);
  }

  // Inside a repair's frame, touching it; ring 1 inside ring 0 where the
  // cell has room for it, around the repair's frame where it has not (at
  // one picture pixel a sheet pixel).
  void FrameInsideRepair(const Finding& f, Rgb rgb, int ring) {
    const int by = Band() - Band() / 2;
    const Rect r = Map(f.x, f.y, f.width, f.height);
    if (ring == 0 || std::min(r.width, r.height) > 2 * (by + 2 * Band())) {
      FrameGrown(f, -(by + ring * Band()), rgb);
    } else {
      FrameGrown(f, Band() / 2 + Band(), rgb);
    }
  }

  // Pixel marks around their pixels, which stay in sight; ring 1 goes
  // around ring 0.
  void FrameAround(const Finding& f, Rgb rgb, int ring = 0) {
    FrameGrown(f, (ring + 1) * Band(), rgb);
  }

  void Hatch(const Finding& f) {
    canvas_->Hatch(Map(f.x, f.y, f.width, f.height),
                   std::max(6, 4 * layout_.frame), kLostMark);
  }

  void Marks(const Report& report) {
    // Warnings first, errors over them, and repairs where the errors they
    // mended would be marked.
    WarningMarks(report.warnings, RepairedCells(report));
    for (const Finding& e : report.errors) {
      if (e.problem == Problem::kColours) FrameOnEdge(e, kErrorMark);
      if (e.problem == Problem::kColour) FrameAround(e, kErrorMark);
    }
    for (const Repair& r : report.repairs) {
      Finding area{Problem::kColour};
      area.x = r.x;
      area.y = r.y;
      area.width = r.width;
      area.height = r.height;
      if (report.kind == SheetKind::kTiles) {
        FrameOnEdge(area, kRepairMark);
      } else {
        FrameAround(area, kRepairMark);
      }
    }
  }

 private:
  // The repaired cells of a tile sheet, to tell whether a finding lies in
  // one.
  class RepairedCells {
   public:
    explicit RepairedCells(const Report& report) {
      if (report.kind != SheetKind::kTiles) return;
      for (const Repair& r : report.repairs) cells_.push_back({r.y, r.x});
      std::sort(cells_.begin(), cells_.end());
    }

    bool Hold(const Finding& f) const {
      for (int x = f.x; x < f.x + f.width; x += kCellSide) {
        if (std::binary_search(cells_.begin(), cells_.end(),
                               std::make_pair(f.y, x))) {
          return true;
        }
      }
      return false;
    }

   private:
    std::vector<std::pair<int, int>> cells_;  // (y, x), sorted
  };

  // Transparent cells of one row run under one frame, within any other
  // mark. A repaired cell's frame lies on its edge: its warnings go inside
  // it, so that every one shows.
  void WarningMarks(const std::vector<Finding>& warnings,
                    const RepairedCells& repaired) {
    for (size_t i = 0; i < warnings.size(); ++i) {
      const Finding& w = warnings[i];
      switch (w.problem) {
        case Problem::kTransparent: {
          const Finding run = TransparentRun(warnings, &i);
          if (repaired.Hold(run)) {
            FrameInsideRepair(run, kTransparentMark, 1);
          } else {
            FrameWithin(run, kTransparentMark);
          }
          break;
        }
        case Problem::kBrightness:
          if (repaired.Hold(w)) {
            FrameInsideRepair(w, kBrightnessMark, 0);
          } else {
            FrameOnEdge(w, kBrightnessMark);
          }
          break;
        case Problem::kTransparentDark:
        case Problem::kTransparentLight:
          FrameOnEdge(w, kTransparentMark);
          break;
        case Problem::kNearMarker:
          FrameAround(w, kNearMarkerMark, 1);
          break;
        case Problem::kColumnsOutsideTiles:
        case Problem::kRowsOutsideTiles:
        case Problem::kColumnsNotEncoded:
        case Problem::kNarrowSheet:
          Hatch(w);
          break;
        default:
          break;
      }
    }
  }

  const PictureLayout& layout_;
  Canvas* canvas_;
};

int LegendScale(int sheet_width) { return std::clamp(sheet_width / 300, 2, 6); }

void DrawLegend(const std::vector<LegendLine>& lines, int scale, int left,
                int top, Canvas* canvas) {
  const int line_height = Canvas::TextHeight(scale) + 5 * scale;
  int y = top;
  for (const LegendLine& line : lines) {
    int text_x = left;
    if (line.swatch != Swatch::kNone) {
      const Rect swatch = {left, y - scale, 12 * scale, 9 * scale};
      switch (line.swatch) {
        case Swatch::kFrame:
          canvas->Fill(swatch, kChequerLight);
          canvas->Frame(swatch, std::max(2, scale), line.rgb);
          break;
        case Swatch::kHatch:
          canvas->Fill(swatch, Faded(kChequerDark));
          canvas->Hatch(swatch, 3 * scale, line.rgb);
          break;
        default:
          canvas->Fill(swatch, Faded(RgbOf(sprites::kDarkColour)));
          canvas->Fill({swatch.x + swatch.width / 2, swatch.y,
                        swatch.width - swatch.width / 2, swatch.height},
                       Faded(RgbOf(sprites::kLightColour)));
          break;
      }
      text_x += 15 * scale;
    }
    canvas->Text(text_x, y, line.text, scale, kLegendText);
    y += line_height;
  }
}

}  // namespace

Canvas DrawPicture(const Report& report, const Image& image,
                   const tiles::CellTables* tables) {
  const PictureLayout layout = LayoutFor(image.width(), image.height());
  const Rect sheet = MapToPicture(layout, 0, 0, image.width(), image.height());
  const bool tile_sheet = report.kind == SheetKind::kTiles;
  const bool any_faded = tile_sheet && tables != nullptr
                             ? TilePixels(report, image, *tables).AnyFaded()
                             : SpritePixels(report, image).AnyFaded();
  const std::vector<LegendLine> legend = Legend(report, any_faded);
  const int scale = LegendScale(sheet.width);
  int legend_width = 0;
  for (const LegendLine& line : legend) {
    legend_width = std::max(legend_width,
                            Canvas::TextWidth(line.text, scale) + 15 * scale);
  }
  const int legend_height =
      static_cast<int>(legend.size()) * (Canvas::TextHeight(scale) + 5 * scale);
  const int margin = layout.left;
  Canvas canvas(std::max(sheet.width, legend_width) + 2 * margin,
                sheet.height + legend_height + 3 * margin, kPictureBackground);
  Painter painter(layout, &canvas);
  if (image.width() > 0 && image.height() > 0) {
    if (tile_sheet && tables != nullptr) {
      painter.Sheet(TilePixels(report, image, *tables), image.width(),
                    image.height());
    } else if (!tile_sheet) {
      painter.Sheet(SpritePixels(report, image), image.width(), image.height());
    }
    painter.Marks(report);
  }
  DrawLegend(legend, scale, margin, sheet.y + sheet.height + 2 * margin,
             &canvas);
  return canvas;
}

}  // namespace check
