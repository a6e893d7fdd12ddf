#include "check/sheet_view.h"

#include <sstream>

#include "check/console_report.h"
#include "check/picture.h"
#include "check/run_check.h"
#include "check/sheet_names.h"
#include "common/image_loader.h"
#include "common/platform.h"

namespace check {

namespace {

// A world whose file is the bytes already read, so that loading them says
// why in the loader's own words.
struct ReadResult {
  int error;
  const std::string* bytes;
};

int ReadHeld(void* context, const std::string&, std::string* bytes) {
  const auto* read = static_cast<const ReadResult*>(context);
  if (read->error == 0) *bytes = *read->bytes;
  return read->error;
}

// The console line of one finding: the first line of a report that holds
// it alone (*alone: the sheet's report without findings).
std::string LineOf(const Report& report, const Finding& finding,
                   const common::Image& image, const std::string& path,
                   Report* alone) {
  alone->errors.clear();
  alone->warnings.clear();
  alone->colours.clear();
  alone->Add(finding, report.ColoursOf(finding), finding.colourCount);
  std::ostringstream text;
  WriteConsoleReport(*alone, image, path, text);
  const std::string all = text.str();
  return all.substr(0, all.find('\n'));
}

void AddFrames(const Report& report, const common::Image& image,
               const std::string& path, SheetView* view) {
  view->frames.clear();
  view->lines.clear();
  const PictureLayout layout = LayoutFor(image.width(), image.height());
  Report alone;
  alone.kind = report.kind;
  alone.width = report.width;
  alone.height = report.height;
  alone.sprites = report.sprites;
  for (const auto* findings : {&report.errors, &report.warnings}) {
    for (const Finding& finding : *findings) {
      if (finding.width <= 0 || finding.height <= 0) continue;
      view->frames.push_back(MapToPicture(layout, finding.x, finding.y,
                                          finding.width, finding.height));
      view->lines.push_back(LineOf(report, finding, image, path, &alone));
    }
  }
}

}  // namespace

bool ViewSheet(const CheckRequest& request, int read_error,
               const std::string& bytes, SheetView* view, std::string* reason) {
  ReadResult read{read_error, &bytes};
  common::World world = common::SystemWorld();
  world.context = &read;
  world.readFile = ReadHeld;
  CheckedSheet sheet;
  std::string why;
  const common::Status loaded =
      common::LoadImage(world, request.sheet, &sheet.image, &why);
  if (loaded == common::Status::kLoadFailed) {
    *reason = common::LoadFailedLine(request.sheet, why);
    return false;
  }
  if (loaded == common::Status::kDamagedData) {
    *reason = common::DamagedDataLine(request.sheet);
    return false;
  }
  CheckSheet(request, /*cells=*/true, &sheet);  // the view is a picture
  view->picture = DrawPicture(sheet);
  AddFrames(sheet.report, sheet.image, request.sheet, view);
  std::ostringstream text;
  WriteConsoleReport(sheet.report, sheet.image, request.sheet, text);
  view->report = text.str();
  // The summary line names the sheet as given; the title by its name alone.
  view->title = SummaryLine(sheet.report, FileNameOf(request.sheet));
  view->errors = sheet.report.ErrorCount();
  return true;
}

}  // namespace check
