#include "check/run_check.h"

#include <memory>

#include "check/console_report.h"
#include "check/json_report.h"
#include "check/picture.h"
#include "check/png_writer.h"
#include "check/sprite_check.h"
#include "check/tile_check.h"
#include "common/image_loader.h"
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

// Draws and writes the picture; after a line on notes when it is not
// written, kCreateFailed (also when it would replace the sheet) or
// kWriteFailed.
common::Status WritePicture(const CheckRequest& request, const Report& report,
                            const common::Image& image,
                            const tiles::CellTables* tables,
                            const common::World& world, std::ostream& notes) {
  if (world.sameFile(world.context, request.picture, request.sheet)) {
    notes << "Picture not written, it would replace the sheet: "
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
  const common::Status loaded =
      common::LoadImage(world, request.sheet, &image, &report.notLoadedReason);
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
  if (request.kind == SheetKind::kTiles) {
    if (!request.picture.empty()) {
      const tiles::CellGrid grid = tiles::CellGridOf(image);
      tables =
          std::make_unique<tiles::CellTables>(grid.cellsAcross, grid.cellsDown);
    }
    CheckTiles(image, &report, tables.get());
  } else {
    CheckSprites(image, request.options, &report);
  }

  common::Status pictured = common::Status::kOk;
  if (!request.picture.empty()) {
    pictured = WritePicture(request, report, image, tables.get(), world, notes);
  }
  if (request.json) {
    WriteJsonReport(report, image, request.sheet, out);
  } else {
    WriteConsoleReport(report, image, request.sheet, out);
  }
  out.flush();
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
