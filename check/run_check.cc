#include "check/run_check.h"

#include <memory>

#include "check/console_report.h"
#include "check/json_report.h"
#include "check/picture.h"
#include "check/png_writer.h"
#include "check/sheet_format.h"
#include "check/sprite_check.h"
#include "check/sprite_repair.h"
#include "check/tile_check.h"
#include "check/tile_repair.h"
#include "common/image_loader.h"
#include "common/png_decoder.h"
#include "tiles/cell_analysis.h"

namespace check {

namespace {

// Writes the bytes to a new file at path: kOk, kCreateFailed or
// kWriteFailed.
common::Status WriteWholeFile(const common::World& world,
                              const std::string& path,
                              const std::string& bytes) {
  const int handle = world.createFile(world.context, path);
  if (handle < 0) return common::Status::kCreateFailed;
  const bool written =
      world.writeFile(world.context, handle, bytes.data(), bytes.size());
  const bool closed = world.closeFile(world.context, handle);
  return written && closed ? common::Status::kOk : common::Status::kWriteFailed;
}

// Checks the image as the request's kind into *report; a tile sheet's cells
// are also encoded into *tables when a picture is asked for.
void CheckSheet(const CheckRequest& request, const common::Image& image,
                Report* report, std::unique_ptr<tiles::CellTables>* tables) {
  report->kind = request.kind;
  if (request.kind == SheetKind::kSprites) {
    CheckSprites(image, request.options, report);
    return;
  }
  if (!request.picture.empty()) {
    const tiles::CellGrid grid = tiles::CellGridOf(image);
    *tables =
        std::make_unique<tiles::CellTables>(grid.cellsAcross, grid.cellsDown);
  }
  CheckTiles(image, report, tables->get());
}

// Repairs the sheet into *repaired and writes it in the sheet's own format;
// kOk, with the repairs and the path in *report, or, after a line on notes,
// kCreateFailed (also when it would replace the sheet), kWriteFailed, or
// kDamagedData for a sheet of damaged image data, which is not repaired.
common::Status WriteRepairedSheet(const CheckRequest& request,
                                  const common::Image& image,
                                  common::Status loaded,
                                  const common::PngFormat& format,
                                  const common::World& world,
                                  std::ostream& notes, common::Image* repaired,
                                  Report* report) {
  if (world.sameFile(world.context, request.fix, request.sheet)) {
    notes << "Repaired sheet not written, it would replace the sheet: "
          << request.fix << "\n";
    return common::Status::kCreateFailed;
  }
  if (loaded == common::Status::kDamagedData) {
    notes << "Repaired sheet not written, the image data is damaged: "
          << request.fix << "\n";
    return common::Status::kDamagedData;
  }
  std::vector<Repair> repairs;
  std::string png;
  common::Status written = common::Status::kWriteFailed;
  if (repaired->CopyFrom(image)) {
    if (request.kind == SheetKind::kTiles) {
      RepairTiles(image, *report, repaired, &repairs);
    } else {
      RepairSprites(image, request.options, repaired, &repairs);
    }
    // A sprite pixel's alpha decides whether it is background; a tile
    // pixel's alpha may follow its new colour's palette entry.
    const bool keep_transparency = request.kind == SheetKind::kSprites;
    const common::PngFormat stored =
        RepairedFormat(*repaired, format, keep_transparency);
    if (EncodeSheetPng(*repaired, stored, keep_transparency, &png)) {
      written = WriteWholeFile(world, request.fix, png);
    }
    // What the converter and a later check read is the file: where its
    // palette's or its key's transparency decides a pixel's alpha, the
    // repaired sheet is read back from it.
    const bool alpha_by_colour =
        (stored.colourType == common::PngFormat::kPalette &&
         !stored.paletteAlpha.empty()) ||
        stored.hasKey;
    if (written == common::Status::kOk && alpha_by_colour &&
        common::DecodePng(reinterpret_cast<const uint8_t*>(png.data()),
                          png.size(), repaired) != common::Status::kOk) {
      written = common::Status::kWriteFailed;
    }
  }
  if (written != common::Status::kOk) {
    notes << "Repaired sheet could not be written: " << request.fix << "\n";
    return written;
  }
  report->repairs = std::move(repairs);
  report->repairedSheet = request.fix;
  return common::Status::kOk;
}

// Draws and writes the picture; after a line on notes when it is not
// written, kCreateFailed (also when it would replace the sheet or the
// repaired sheet) or kWriteFailed.
common::Status WritePicture(const CheckRequest& request, const Report& report,
                            const common::Image& image,
                            const tiles::CellTables* tables,
                            const common::World& world, std::ostream& notes) {
  if (world.sameFile(world.context, request.picture, request.sheet)) {
    notes << "Picture not written, it would replace the sheet: "
          << request.picture << "\n";
    return common::Status::kCreateFailed;
  }
  if (!request.fix.empty() &&
      world.sameFile(world.context, request.picture, request.fix)) {
    notes << "Picture not written, it would replace the repaired sheet: "
          << request.picture << "\n";
    return common::Status::kCreateFailed;
  }
  std::string png;
  if (!EncodeCanvasPng(DrawPicture(report, image, tables), &png)) {
    notes << "Picture could not be written: " << request.picture << "\n";
    return common::Status::kWriteFailed;
  }
  const common::Status written = WriteWholeFile(world, request.picture, png);
  if (written != common::Status::kOk) {
    notes << "Picture could not be written: " << request.picture << "\n";
  }
  return written;
}

}  // namespace

common::Status RunCheck(const CheckRequest& request, const common::World& world,
                        std::ostream& out, std::ostream& err) {
  std::ostream& notes = request.json ? err : out;
  Report report;
  report.kind = request.kind;
  common::Image image;
  common::PngFormat format;
  const common::Status loaded = common::LoadImage(
      world, request.sheet, &image, &report.notLoadedReason, &format);
  if (loaded == common::Status::kLoadFailed) {
    report.Add(Finding{Problem::kNotLoaded});
    if (request.json) {
      err << common::LoadFailedLine(request.sheet, report.notLoadedReason)
          << "\n";
      WriteJsonReport(report, image, request.sheet, out);
    } else {
      WriteConsoleReport(report, image, request.sheet, out);
    }
    return loaded;
  }
  if (loaded == common::Status::kDamagedData) {
    report.Add(Finding{Problem::kDamagedData});
  }
  std::unique_ptr<tiles::CellTables> tables;
  CheckSheet(request, image, &report, &tables);

  common::Image repaired;
  common::Status fixed = common::Status::kOk;
  if (!request.fix.empty()) {
    fixed = WriteRepairedSheet(request, image, loaded, format, world, notes,
                               &repaired, &report);
  }
  // The repaired sheet checked in turn: its warnings, those the repair made
  // among them, are the ones reported, and its picture is drawn.
  Report after;
  std::unique_ptr<tiles::CellTables> after_tables;
  if (!report.repairedSheet.empty()) {
    CheckSheet(request, repaired, &after, &after_tables);
    report.TakeWarningsOf(&after);
    after.repairs = report.repairs;
    after.repairedSheet = report.repairedSheet;
  }
  common::Status pictured = common::Status::kOk;
  if (!request.picture.empty()) {
    pictured =
        report.repairedSheet.empty()
            ? WritePicture(request, report, image, tables.get(), world, notes)
            : WritePicture(request, after, repaired, after_tables.get(), world,
                           notes);
  }
  const common::Image* repairs_after =
      report.repairedSheet.empty() ? nullptr : &repaired;
  if (request.json) {
    WriteJsonReport(report, image, request.sheet, out, repairs_after);
  } else {
    WriteConsoleReport(report, image, request.sheet, out, repairs_after);
  }
  out.flush();
  if (!request.fix.empty()) {
    return fixed != common::Status::kOk ? fixed : pictured;
  }
  if (!report.errors.empty()) return common::Status::kSheetErrors;
  return pictured;
}

int RunSheetcheck(const std::vector<std::string>& parameters,
                  const common::World& world, std::ostream& out,
                  std::ostream& err) {
  CheckRequest request;
  common::Status outcome = common::Status::kOk;
  switch (ParseCheckParameters(parameters, &request, out, err)) {
    case ParseOutcome::kShown:
      break;
    case ParseOutcome::kWrongParameter:
      outcome = common::Status::kWrongParameter;
      break;
    case ParseOutcome::kCheck:
      outcome = RunCheck(request, world, out, err);
      break;
  }
  return common::ExitStatusFor(outcome);
}

}  // namespace check
