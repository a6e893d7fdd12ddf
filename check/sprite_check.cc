/*
 * Checks a sprite sheet by riding the converter's own sprite pass. For each sprite the pass finds,
 * it records the extent and checks the marker column, the columns past the last byte column and
 * the fully transparent pixels. For each encoded row, pixels of no class become runs. All findings
 * go into one Report in the order the pass calls back. The narrow-sheet test runs first because
 * its result turns off the unencoded-columns check.
 */
#include "check/sprite_check.h"

#include <algorithm>
#include <vector>

#include "check/pixel_runs.h"
#include "sprites/byte_column.h"

namespace check {

using common::Colour;
using common::Image;
using sprites::kPixelsPerByte;
using sprites::SpriteExtent;

// Example: (63, 255, 0) has green 255, and 255 − 63 and 255 − 0 are both at least 64, so it looks
// like a marker unless IsMarker holds; (0, 95, 0) fails on green alone.
bool LooksLikeMarker(Colour c) {
  const int red = common::RedOf(c);
  const int green = common::GreenOf(c);
  const int blue = common::BlueOf(c);
  return !sprites::IsMarker(c) && green >= 96 && green - red >= 64 &&
         green - blue >= 64;
}

namespace {

// The transparent pixels of one sprite that count as dark or as light.
struct TransparentPixels {
  explicit TransparentPixels(Problem counted_as) : problem(counted_as) {}

  Problem problem;
  int left = 0, top = 0, right = -1, bottom = -1;  // bounds; empty at first
  int pixels = 0;
  tiles::ColourTally colours;

  void Add(int x, int y, Colour colour) {
    // The first pixel sets all four bounds, so the -1 defaults never reach a finding. top is never
    // lowered later because pixels arrive rows top down.
    if (pixels == 0) {
      left = right = x;
      top = bottom = y;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
    ++pixels;
    colours.Add(colour);
  }

  // No finding for a sprite without such pixels. Bounds are inclusive: pixels at x 1 and 2 of one
  // row give width 2, height 1.
  void AddTo(int sprite, check::Report* report) const {
    if (pixels == 0) return;
    Finding finding{problem};
    finding.x = left;
    finding.y = top;
    finding.width = right - left + 1;
    finding.height = bottom - top + 1;
    finding.sprite = sprite;
    finding.pixels = pixels;
    report->Add(finding, colours);
  }
};

// Runs of no-class pixels along one encoded row, found with the converter's
// own row encoder; a run ends at the first pixel that has a class. pairs is
// scratch room for the sheet's byte columns.
void CheckRow(const Image& image, const sprites::SpriteRow& row,
              sprites::BytePair* pairs, Report* report) {
  // Each run becomes one kColour finding one row high at row.y, tagged with the sprite's index.
  PixelRuns runs([&row, report](int x, int width) {
    report->Add(SpriteRowRun(Finding{Problem::kColour}, x, row.y, width,
                             row.extent.index));
  });
  sprites::ForEachWrongPixel(image, row, pairs,
                             [&runs](int x) { runs.Add(x); });
  runs.Finish();
}

// Only a sheet with an alpha channel has transparent pixels.
void CheckTransparency(const Image& image, const SpriteExtent& extent,
                       Report* report) {
  if (image.bytesPerPixel() != Image::kRgbAlphaBytes) return;
  TransparentPixels dark(Problem::kTransparentDark);
  TransparentPixels light(Problem::kTransparentLight);
  ForEachEncodedPixel(
      image, extent,
      [&](int x, int y, Colour colour, uint8_t alpha,
          sprites::PixelClass pixel_class) {
        // Only fully transparent pixels count, and only those classed dark or light are collected;
        // alpha 1 or more still shows the colour.
        if (alpha != 0) return;
        if (pixel_class == sprites::PixelClass::kDark) dark.Add(x, y, colour);
        if (pixel_class == sprites::PixelClass::kLight) {
          light.Add(x, y, colour);
        }
      },
      [](int) {});
  dark.AddTo(extent.index, report);
  light.AddTo(extent.index, report);
}

void CheckMarkerColumn(const Image& image, const SpriteExtent& extent,
                       Report* report) {
  // Column 0 is read for every row of the sprite, including rows before firstOutputRow. Each hit
  // is its own one-pixel warning carrying its colour.
  for (int r = 0; r < extent.height; ++r) {
    const int y = extent.top + r;
    const Colour colour = image.PixelColour(0, y);
    if (!LooksLikeMarker(colour)) continue;
    Finding finding{Problem::kNearMarker};
    finding.y = y;
    finding.width = 1;
    finding.height = 1;
    finding.sprite = extent.index;
    finding.pixels = 1;
    const ColourCount entry{colour, 1};
    report->Add(finding, &entry, 1);
  }
}

// The non-empty pixels of the sprite's rows right of its last byte column.
void CheckColumnsNotEncoded(const Image& image, const SpriteExtent& extent,
                            Report* report) {
  // first is the first pixel column past the sprite's byte columns: two byte columns give 16, so
  // on a 20-wide sheet columns 16 to 19 are counted.
  const int first = extent.byteColumns() * kPixelsPerByte;
  int pixels = 0;
  for (int r = 0; r < extent.height; ++r) {
    for (int x = first; x < image.width(); ++x) {
      pixels += !sprites::IsEmpty(image.PixelColour(x, extent.top + r));
    }
  }
  // One finding per sprite covers the whole strip to the sheet's right edge, with pixels the count
  // of non-empty ones in it.
  if (pixels == 0) return;
  Finding finding{Problem::kColumnsNotEncoded};
  finding.x = first;
  finding.y = extent.top;
  finding.width = image.width() - first;
  finding.height = extent.height;
  finding.sprite = extent.index;
  finding.pixels = pixels;
  report->Add(finding);
}

}  // namespace

void CheckSprites(const Image& image, const common::RunOptions& options,
                  Report* report) {
  report->kind = SheetKind::kSprites;
  report->width = image.width();
  report->height = image.height();
  // A sheet 1 to 7 pixels wide has no whole byte column without cutRight; a zero-width image is
  // not flagged.
  const bool narrow =
      !options.cutRight && image.width() > 0 && image.width() < kPixelsPerByte;
  if (narrow) {
    Finding finding{Problem::kNarrowSheet};
    finding.width = image.width();
    finding.height = image.height();
    report->Add(finding);
  }
  // Sized once by MostByteColumns and shared by every CheckRow call of the pass.
  std::vector<sprites::BytePair> pairs(
      static_cast<size_t>(sprites::MostByteColumns(image)));
  sprites::RunSpritePass(
      image, options,
      [&](const SpriteExtent& extent) {
        report->sprites.push_back(extent);
        CheckMarkerColumn(image, extent, report);
        // Skipped for a narrow sheet, which kNarrowSheet already covers, and under cutRight, which
        // keeps those columns.
        if (!options.cutRight && !narrow) {
          CheckColumnsNotEncoded(image, extent, report);
        }
        CheckTransparency(image, extent, report);
      },
      [&](const sprites::SpriteRow& row) {
        CheckRow(image, row, pairs.data(), report);
        return true;
      });
}

}  // namespace check
