// The stages of sheetcheck --fix on a tile sheet, each timed in this
// process: decoding, the check, the search and repair (everything of the
// repair but decoding and writing PNG files), the repaired sheet's format
// and PNG file, and the console report. In each round a baseline program
// first runs as a whole process (cellhew on a clean sheet of the same size),
// so that the ratios of a round meet the same load. Prints the median CPU
// time of each stage, the paired ratios to the baseline, and the repaired
// file's size against the sheet's.
//   fix_stages [--rounds N] [--until STAGE] [--against PROGRAM SHEET]
//              [--aim RATIO] SHEET OUT.png
// The aim, when given, is for the paired ratio of the search and repair to
// the baseline.
// STAGE is decode, check, repair, write or report (the default): the
// stages after it are left out. With --rounds 0 the stages run once and
// nothing is printed, for instruction counts of each.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process_run.h"
#include "check/console_report.h"
#include "check/tile_check.h"
#include "check/tile_repair.h"
#include "common/image_loader.h"
#include "common/platform.h"
#include "common/png_encoder.h"
#include "common/png_format.h"
#include "common/world.h"

namespace {

enum Stage { kDecode, kCheck, kRepair, kWrite, kReport, kStages };
const char* const kStageNames[] = {"decode", "check", "repair", "write",
                                   "report"};
const char* const kStageTexts[] = {"decoding the sheet", "the check",
                                   "search and repair", "format and PNG file",
                                   "console report"};

double CpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return in ? static_cast<long>(in.tellg()) : -1;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fix_stages: %s\n", what);
  std::exit(1);
}

// One run of the stages up to until; the CPU milliseconds of each.
std::vector<double> RunStages(const std::string& sheet, const std::string& out,
                              Stage until) {
  std::vector<double> times(kStages, 0.0);
  double start = CpuMs();
  auto lap = [&](Stage stage) {
    const double now = CpuMs();
    times[stage] = now - start;
    start = now;
    return stage < until;
  };
  common::Image image;
  common::PngFormat format;
  if (common::LoadImage(common::SystemWorld(), sheet, &image, nullptr,
                        &format) != common::Status::kOk) {
    Fail("the sheet does not load whole");
  }
  if (!lap(kDecode)) return times;
  check::Report report;
  check::CheckTiles(image, &report, nullptr);
  if (!lap(kCheck)) return times;
  common::Image repaired;
  if (!repaired.CopyFrom(image)) Fail("no memory for the repaired sheet");
  check::RepairTiles(image, report, &repaired, &report.repairs);
  if (!lap(kRepair)) return times;
  std::string png;
  if (!common::EncodePng(repaired,
                         common::FormatToStore(repaired, format, false), false,
                         &png)) {
    Fail("the repaired sheet could not be encoded");
  }
  std::ofstream file(out, std::ios::binary);
  file.write(png.data(), static_cast<std::streamsize>(png.size()));
  file.close();
  if (!file) Fail("the repaired sheet could not be written");
  if (!lap(kWrite)) return times;
  report.repairedSheet = out;
  std::ofstream null("/dev/null");
  check::WriteConsoleReport(report, image, sheet, null, &repaired);
  lap(kReport);
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  double aim = 0;  // none
  Stage until = kReport;
  std::vector<std::string> against;
  std::vector<std::string> args(argv + 1, argv + argc);
  while (args.size() > 2 && args[0].rfind("--", 0) == 0) {
    if (args[0] == "--rounds") {
      rounds = std::atoi(args[1].c_str());
      args.erase(args.begin(), args.begin() + 2);
    } else if (args[0] == "--until") {
      int stage = 0;
      while (stage < kStages && args[1] != kStageNames[stage]) ++stage;
      if (stage == kStages) Fail("unknown stage");
      until = static_cast<Stage>(stage);
      args.erase(args.begin(), args.begin() + 2);
    } else if (args[0] == "--aim") {
      aim = std::atof(args[1].c_str());
      args.erase(args.begin(), args.begin() + 2);
    } else if (args[0] == "--against" && args.size() > 4) {
      against = {args[1], args[2]};
      args.erase(args.begin(), args.begin() + 3);
    } else {
      break;
    }
  }
  if (args.size() != 2 || rounds < 0) {
    std::fprintf(stderr,
                 "Usage: fix_stages [--rounds N] [--until STAGE] [--against "
                 "PROGRAM SHEET] [--aim RATIO] SHEET OUT.png\n");
    return 2;
  }
  const std::string& sheet = args[0];
  const std::string& out = args[1];
  if (rounds == 0) {
    RunStages(sheet, out, until);
    return 0;
  }
  // One untimed round puts the files and programs in the page cache.
  if (!against.empty()) bench::RunProcessOnce(against);
  RunStages(sheet, out, until);
  std::vector<std::vector<double>> stages(kStages);
  std::vector<double> baseline, repair_ratio, all_ratio;
  for (int round = 0; round < rounds; ++round) {
    const double base =
        against.empty() ? 0 : bench::RunProcessOnce(against).cpu_ms;
    const std::vector<double> times = RunStages(sheet, out, until);
    double all = 0;
    for (int s = 0; s < kStages; ++s) {
      stages[s].push_back(times[s]);
      all += times[s];
    }
    if (base > 0) {
      baseline.push_back(base);
      repair_ratio.push_back(times[kRepair] / base);
      all_ratio.push_back(all / base);
    }
  }
  std::printf("%s, %d rounds, cpu ms median:\n", sheet.c_str(), rounds);
  for (int s = 0; s <= until; ++s) {
    std::printf("  %-22s %8.1f\n", kStageTexts[s], bench::Median(stages[s]));
  }
  if (!baseline.empty()) {
    std::printf("  against %s %s: %.1f ms\n", against[0].c_str(),
                against[1].c_str(), bench::Median(baseline));
    const double repair = bench::Median(repair_ratio);
    std::printf("  paired: search and repair / it %.3f", repair);
    if (aim > 0) {
      std::printf(" (aim <= %.2f: %s)", aim, repair <= aim ? "met" : "NOT met");
    }
    std::printf("; stages up to %s / it %.3f\n", kStageNames[until],
                bench::Median(all_ratio));
  }
  if (until >= kWrite) {
    const long in = FileBytes(sheet);
    const long written = FileBytes(out);
    const double ratio = static_cast<double>(written) / in;
    std::printf(
        "  repaired file %.1f MiB, sheet %.1f MiB: %.3f times (aim <= 1.5: "
        "%s)\n",
        written / 1048576.0, in / 1048576.0, ratio,
        ratio <= 1.5 ? "met" : "NOT met");
  }
  return 0;
}
