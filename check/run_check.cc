#include "check/run_check.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "check/console_report.h"
#include "check/json_report.h"
#include "check/picture.h"
#include "check/png_writer.h"
#include "check/sheet_format.h"
#include "check/sprite_check.h"
#include "check/sprite_repair.h"
#include "check/tile_check.h"
#include "check/tile_repair.h"
#include "check/watch_run.h"
#include "common/image_loader.h"
#include "common/png_decoder.h"
#include "common/text_format.h"
#include "tiles/cell_analysis.h"

namespace check {

namespace {

// "-" as the path of the repaired sheet or the picture.
bool IsStandardOutput(const std::string& path) { return path == "-"; }

// Makes the bytes the whole file at path, or writes them to the standard
// output for "-": 0, or the error number that says why not.
int WriteWholeFile(const common::World& world, const std::string& path,
                   const std::string& bytes) {
  return IsStandardOutput(path) ? world.writeStandardOutput(
                                      world.context, bytes.data(), bytes.size())
                                : world.replaceFile(world.context, path,
                                                    bytes.data(), bytes.size());
}

// "Repaired sheet could not be written: PATH (is a directory)".
std::string NotWrittenLine(const char* what, const std::string& path,
                           int error_number) {
  return std::string(what) + " could not be written: " + path + " (" +
         common::WriteFailureReason(error_number) + ")";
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
// kCreateFailed when it would replace the sheet, kWriteFailed, or
// kDamagedData for a sheet of damaged image data, which is not repaired.
common::Status WriteRepairedSheet(const CheckRequest& request,
                                  const common::Image& image,
                                  common::Status loaded,
                                  const common::PngFormat& format,
                                  const common::World& world,
                                  std::ostream& notes, common::Image* repaired,
                                  Report* report) {
  if (!IsStandardOutput(request.fix) &&
      world.sameFile(world.context, request.fix, request.sheet)) {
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
  int error = ENOMEM;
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
      error = WriteWholeFile(world, request.fix, png);
    }
    // What the converter and a later check read is the file: where its
    // palette's or its key's transparency decides a pixel's alpha, the
    // repaired sheet is read back from it.
    const bool alpha_by_colour =
        (stored.colourType == common::PngFormat::kPalette &&
         !stored.paletteAlpha.empty()) ||
        stored.hasKey;
    if (error == 0 && alpha_by_colour) {
      common::DecodePng(reinterpret_cast<const uint8_t*>(png.data()),
                        png.size(), repaired);
    }
  }
  if (error != 0) {
    notes << NotWrittenLine("Repaired sheet", request.fix, error) << "\n";
    return common::Status::kWriteFailed;
  }
  report->repairs = std::move(repairs);
  report->repairedSheet = request.fix;
  return common::Status::kOk;
}

// Draws and writes the picture; after a line on notes when it is not
// written, kCreateFailed when it would replace the sheet or the repaired
// sheet, or kWriteFailed.
common::Status WritePicture(const CheckRequest& request, const Report& report,
                            const common::Image& image,
                            const tiles::CellTables* tables,
                            const common::World& world, std::ostream& notes) {
  const bool standard_output = IsStandardOutput(request.picture);
  if (!standard_output &&
      world.sameFile(world.context, request.picture, request.sheet)) {
    notes << "Picture not written, it would replace the sheet: "
          << request.picture << "\n";
    return common::Status::kCreateFailed;
  }
  if (!standard_output && !request.fix.empty() &&
      world.sameFile(world.context, request.picture, request.fix)) {
    notes << "Picture not written, it would replace the repaired sheet: "
          << request.picture << "\n";
    return common::Status::kCreateFailed;
  }
  std::string png;
  const int error = EncodeCanvasPng(DrawPicture(report, image, tables), &png)
                        ? WriteWholeFile(world, request.picture, png)
                        : ENOMEM;
  if (error == 0) return common::Status::kOk;
  notes << NotWrittenLine("Picture", request.picture, error) << "\n";
  return common::Status::kWriteFailed;
}

// Whether a file may be written at each path given, before any work: a
// path where something lies that is no regular file is refused, after a
// line on notes, with kCreateFailed.
common::Status CheckTargets(const CheckRequest& request,
                            const common::World& world, std::ostream& notes) {
  const std::pair<const char*, const std::string*> targets[] = {
      {"Repaired sheet", &request.fix}, {"Picture", &request.picture}};
  for (const auto& [what, path] : targets) {
    if (path->empty() || IsStandardOutput(*path)) continue;
    const int kind = world.targetKind(world.context, *path);
    if (kind != 0) {
      notes << NotWrittenLine(what, *path, kind) << "\n";
      return common::Status::kCreateFailed;
    }
  }
  return common::Status::kOk;
}

}  // namespace

common::Status RunCheck(const CheckRequest& request, const common::World& world,
                        std::ostream& standard_out, std::ostream& err) {
  // A file written to the standard output leaves the report to the error
  // stream.
  std::ostream& out =
      IsStandardOutput(request.fix) || IsStandardOutput(request.picture)
          ? err
          : standard_out;
  std::ostream& notes = request.json ? err : out;
  const common::Status targets = CheckTargets(request, world, notes);
  if (targets != common::Status::kOk) return targets;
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
      outcome = request.watch ? RunWatch(request, world, out, err)
                              : RunCheck(request, world, out, err);
      break;
  }
  return common::ExitStatusFor(outcome);
}

}  // namespace check
