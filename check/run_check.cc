#include "check/run_check.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "check/checked_sheet.h"
#include "check/console_report.h"
#include "check/json_report.h"
#include "check/picture.h"
#include "check/sprite_check.h"
#include "check/sprite_repair.h"
#include "check/tile_check.h"
#include "check/tile_repair.h"
#include "check/watch_run.h"
#include "common/image_loader.h"
#include "common/png_decoder.h"
#include "common/png_encoder.h"
#include "common/png_format.h"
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

// One run of the checker: what every step reads, and the sheet as loaded
// and checked. Owned by RunCheck for the length of the run.
struct CheckRun {
  const CheckRequest& request;
  const common::World& world;
  std::ostream& out;    // the report
  std::ostream& notes;  // lines for a person beside the report
  common::Status loaded = common::Status::kOk;
  common::PngFormat format;
  CheckedSheet sheet;
};

// Writes the report of the run's sheet to out, with the repaired image when
// the sheet was repaired, and flushes it.
void WriteReport(const CheckRun& run, const common::Image* repaired) {
  const CheckedSheet& sheet = run.sheet;
  if (run.request.json) {
    WriteJsonReport(sheet.report, sheet.image, run.request.sheet, run.out,
                    repaired);
  } else {
    WriteConsoleReport(sheet.report, sheet.image, run.request.sheet, run.out,
                       repaired);
  }
  run.out.flush();
}

// Repairs the run's checked sheet into *repaired with *repairs and writes
// it in the sheet's own format: 0, or the error number that says why not.
int RepairAndWrite(const CheckRun& run, common::Image* repaired,
                   std::vector<Repair>* repairs) {
  const CheckedSheet& sheet = run.sheet;
  if (!repaired->CopyFrom(sheet.image)) return ENOMEM;
  const bool sprites = run.request.kind == SheetKind::kSprites;
  if (sprites) {
    RepairSprites(sheet.image, sheet.report, repaired, repairs);
  } else {
    RepairTiles(sheet.image, sheet.report, repaired, repairs);
  }
  // A sprite pixel's alpha decides whether it is background; a tile
  // pixel's alpha may follow its new colour's palette entry.
  const common::PngFormat stored =
      common::FormatToStore(*repaired, run.format, sprites);
  std::string png;
  if (!common::EncodePng(*repaired, stored, sprites, &png)) return ENOMEM;
  const int error = WriteWholeFile(run.world, run.request.fix, png);
  // What the converter and a later check read is the file: where its
  // palette's or its key's transparency decides a pixel's alpha, the
  // repaired sheet is read back from it.
  const bool alpha_by_colour =
      (stored.colourType == common::PngFormat::kPalette &&
       !stored.paletteAlpha.empty()) ||
      stored.hasKey;
  if (error == 0 && alpha_by_colour) {
    common::DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size(),
                      repaired);
  }
  return error;
}

// Repairs the run's sheet into *repaired, writes it in the sheet's own
// format and checks it; kOk, with the repairs and the path in the sheet's
// report, or, after a line on notes, kCreateFailed when it would replace the
// sheet, kWriteFailed, or kDamagedData for a sheet of damaged image data,
// which is not repaired. Only a repaired sheet that was written is checked.
common::Status WriteRepairedSheet(CheckRun& run, CheckedSheet* repaired) {
  const CheckRequest& request = run.request;
  if (!IsStandardOutput(request.fix) &&
      run.world.sameFile(run.world.context, request.fix, request.sheet)) {
    run.notes << "Repaired sheet not written, it would replace the sheet: "
              << request.fix << "\n";
    return common::Status::kCreateFailed;
  }
  if (run.loaded == common::Status::kDamagedData) {
    run.notes << "Repaired sheet not written, the image data is damaged: "
              << request.fix << "\n";
    return common::Status::kDamagedData;
  }
  std::vector<Repair> repairs;
  const int error = RepairAndWrite(run, &repaired->image, &repairs);
  if (error != 0) {
    run.notes << NotWrittenLine("Repaired sheet", request.fix, error) << "\n";
    return common::Status::kWriteFailed;
  }
  Report& report = run.sheet.report;
  report.repairs = std::move(repairs);
  report.repairedSheet = request.fix;
  // The repaired sheet checked in turn: its warnings, those the repair made
  // among them, are the ones reported, and its picture is drawn.
  CheckSheet(request, !request.picture.empty(), repaired);
  report.TakeWarningsOf(&repaired->report);
  repaired->report.repairs = report.repairs;
  repaired->report.repairedSheet = report.repairedSheet;
  return common::Status::kOk;
}

// Draws the checked sheet's picture and writes it; after a line on notes
// when it is not written, kCreateFailed when it would replace the sheet or
// the repaired sheet, or kWriteFailed.
common::Status WritePicture(const CheckRun& run, const CheckedSheet& shown) {
  const CheckRequest& request = run.request;
  const common::World& world = run.world;
  const bool standard_output = IsStandardOutput(request.picture);
  if (!standard_output &&
      world.sameFile(world.context, request.picture, request.sheet)) {
    run.notes << "Picture not written, it would replace the sheet: "
              << request.picture << "\n";
    return common::Status::kCreateFailed;
  }
  if (!standard_output && !request.fix.empty() &&
      world.sameFile(world.context, request.picture, request.fix)) {
    run.notes << "Picture not written, it would replace the repaired sheet: "
              << request.picture << "\n";
    return common::Status::kCreateFailed;
  }
  const Canvas picture = DrawPicture(shown);
  std::string png;
  const int error = common::EncodeRgbPng(picture.Row(0), picture.width(),
                                         picture.height(), &png)
                        ? WriteWholeFile(world, request.picture, png)
                        : ENOMEM;
  if (error == 0) return common::Status::kOk;
  run.notes << NotWrittenLine("Picture", request.picture, error) << "\n";
  return common::Status::kWriteFailed;
}

// Whether a file may be written at each path given, before any work: a
// path where something lies that is no regular file is refused, after a
// line on notes, with kCreateFailed.
common::Status CheckTargets(const CheckRun& run) {
  const CheckRequest& request = run.request;
  const std::pair<const char*, const std::string*> targets[] = {
      {"Repaired sheet", &request.fix}, {"Picture", &request.picture}};
  for (const auto& [what, path] : targets) {
    if (path->empty() || IsStandardOutput(*path)) continue;
    const int kind = run.world.targetKind(run.world.context, *path);
    if (kind != 0) {
      run.notes << NotWrittenLine(what, *path, kind) << "\n";
      return common::Status::kCreateFailed;
    }
  }
  return common::Status::kOk;
}

// Loads the run's sheet with its format; a sheet that cannot be loaded is
// reported at once, and kLoadFailed returned.
common::Status LoadSheet(CheckRun& run) {
  Report& report = run.sheet.report;
  report.kind = run.request.kind;
  run.loaded = common::LoadImage(run.world, run.request.sheet, &run.sheet.image,
                                 &report.notLoadedReason, &run.format);
  if (run.loaded == common::Status::kDamagedData) {
    report.Add(Finding{Problem::kDamagedData});
  }
  if (run.loaded != common::Status::kLoadFailed) return run.loaded;
  report.Add(Finding{Problem::kNotLoaded});
  if (run.request.json) {
    run.notes << common::LoadFailedLine(run.request.sheet,
                                        report.notLoadedReason)
              << "\n";
  }
  WriteReport(run, nullptr);
  return run.loaded;
}

}  // namespace

void CheckSheet(const CheckRequest& request, bool cells, CheckedSheet* sheet) {
  Report& report = sheet->report;
  report.kind = request.kind;
  if (request.kind == SheetKind::kSprites) {
    CheckSprites(sheet->image, request.options, &report);
    return;
  }
  if (cells) {
    const tiles::CellGrid grid = tiles::CellGridOf(sheet->image);
    sheet->tables =
        std::make_unique<tiles::CellTables>(grid.cellsAcross, grid.cellsDown);
  }
  CheckTiles(sheet->image, &report, sheet->tables.get());
}

common::Status RunCheck(const CheckRequest& request, const common::World& world,
                        std::ostream& standard_out, std::ostream& err) {
  // A file written to the standard output leaves the report to the error
  // stream.
  std::ostream& out =
      IsStandardOutput(request.fix) || IsStandardOutput(request.picture)
          ? err
          : standard_out;
  CheckRun run{
      request, world, out, request.json ? err : out, common::Status::kOk,
      {},      {}};
  const common::Status targets = CheckTargets(run);
  if (targets != common::Status::kOk) return targets;
  if (LoadSheet(run) == common::Status::kLoadFailed) return run.loaded;
  CheckSheet(request, !request.picture.empty(), &run.sheet);

  CheckedSheet repaired;
  common::Status fixed = common::Status::kOk;
  if (!request.fix.empty()) fixed = WriteRepairedSheet(run, &repaired);
  const bool was_repaired = !run.sheet.report.repairedSheet.empty();
  common::Status pictured = common::Status::kOk;
  if (!request.picture.empty()) {
    pictured = WritePicture(run, was_repaired ? repaired : run.sheet);
  }
  WriteReport(run, was_repaired ? &repaired.image : nullptr);
  if (!request.fix.empty()) {
    return fixed != common::Status::kOk ? fixed : pictured;
  }
  if (!run.sheet.report.errors.empty()) return common::Status::kSheetErrors;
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
