// Times a converter as a whole process against two baselines: a bare libpng
// decode of the sheet (the floor) and the project's own loader alone, or a
// baseline program on a sheet of its own (--baseline-sheet). Runs the three
// in rounds (floor, baseline, program) and prints wall and CPU times
// (median, min, max), the paired CPU ratios, the peak resident memory of
// each against the memory aim, and the load average before and after. Each
// program's console goes to /dev/null.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process_run.h"

namespace {

using Run = bench::ProcessRun;

struct Summary {
  double median, min, max;
};

Summary Summarise(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {bench::Median(values), values.front(), values.back()};
}

std::vector<double> Field(const std::vector<Run>& runs, double Run::*field) {
  std::vector<double> values;
  for (const Run& run : runs) values.push_back(run.*field);
  return values;
}

long PeakKib(const std::vector<Run>& runs) {
  long peak = 0;
  for (const Run& run : runs) peak = std::max(peak, run.peak_kib);
  return peak;
}

// Width and height from the PNG header, and the file's size.
bool PngSize(const std::string& path, long* width, long* height,
             long* file_bytes) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24];
  if (!in.read(reinterpret_cast<char*>(head), sizeof(head))) return false;
  auto be32 = [&](int at) {
    return (long(head[at]) << 24) | (long(head[at + 1]) << 16) |
           (long(head[at + 2]) << 8) | long(head[at + 3]);
  };
  *width = be32(16);
  *height = be32(20);
  in.seekg(0, std::ios::end);
  *file_bytes = static_cast<long>(in.tellg());
  return true;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double MiB(double bytes) { return bytes / (1024.0 * 1024.0); }

void PrintLine(const std::string& name, const std::vector<Run>& runs) {
  Summary wall = Summarise(Field(runs, &Run::wall_ms));
  Summary cpu = Summarise(Field(runs, &Run::cpu_ms));
  std::printf(
      "  %-12s wall ms median %7.1f min %7.1f max %7.1f | cpu ms median "
      "%7.1f min %7.1f | peak %6.1f MiB\n",
      name.c_str(), wall.median, wall.min, wall.max, cpu.median, cpu.min,
      PeakKib(runs) / 1024.0);
}

// The median and quartiles of the CPU ratios of runs a to runs b of the same
// rounds: each pair met the same load, so the shared machine's swings
// cancel out, which they do not in the ratio of separate medians.
struct Paired {
  double median, lower, upper;
};
Paired PairedCpu(const std::vector<Run>& a, const std::vector<Run>& b) {
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size(); ++i) {
    ratios.push_back(a[i].cpu_ms / b[i].cpu_ms);
  }
  std::sort(ratios.begin(), ratios.end());
  size_t n = ratios.size();
  return {Summarise(ratios).median, ratios[(n - 1) / 4],
          ratios[(3 * (n - 1) + 3) / 4]};
}

}  // namespace

int main(int argc, char** argv) {
  // The paired CPU ratio to the floor (or to a baseline on a sheet of its
  // own) the program aims to stay within.
  double aim = 1.2;
  double store = -1;
  std::string baseline_sheet;  // the baseline's own sheet, if any
  while (argc > 2 && (std::string(argv[1]) == "--aim" ||
                      std::string(argv[1]) == "--store" ||
                      std::string(argv[1]) == "--baseline-sheet")) {
    const std::string option = argv[1];
    if (option == "--baseline-sheet") {
      baseline_sheet = argv[2];
    } else {
      (option == "--aim" ? aim : store) = std::atof(argv[2]);
    }
    argv += 2;
    argc -= 2;
  }
  if (argc < 6) {
    std::fprintf(stderr,
                 "Usage: measure [--aim RATIO] [--store BYTES] "
                 "[--baseline-sheet SHEET] RUNS SHEET FLOOR BASELINE PROGRAM "
                 "[WORD...]\n"
                 "  (the sheet follows PROGRAM, or replaces a WORD {})\n");
    return 2;
  }
  int runs = std::atoi(argv[1]);
  std::string sheet = argv[2];
  std::vector<std::string> floor_program = {argv[3], sheet};
  std::vector<std::string> baseline = {
      argv[4], baseline_sheet.empty() ? sheet : baseline_sheet};
  // The sheet follows the program, or stands where "{}" does among its
  // words ("sheetcheck tiles {}").
  std::vector<std::string> program = {argv[5]};
  bool placed = false;
  for (int i = 6; i < argc; ++i) {
    placed |= std::string(argv[i]) == "{}";
    program.push_back(std::string(argv[i]) == "{}" ? sheet : argv[i]);
  }
  if (!placed) program.insert(program.begin() + 1, sheet);
  long width, height, file_bytes;
  if (runs < 1 || !PngSize(sheet, &width, &height, &file_bytes)) {
    std::fprintf(stderr, "need RUNS >= 1 and a PNG sheet\n");
    return 2;
  }
  const double pixels = static_cast<double>(width) * height;
  // Without a size from the loader, a store of 4 bytes a pixel.
  if (store < 0) store = pixels * 4;

  const std::string load_before = LoadAverage();
  // One untimed run each puts the files and programs in the page cache.
  bench::RunProcessOnce(floor_program);
  bench::RunProcessOnce(baseline);
  bench::RunProcessOnce(program);
  std::vector<Run> floor_runs, base_runs, program_runs;
  for (int i = 0; i < runs; ++i) {
    // Rounds spread the machine's changing load over all three.
    floor_runs.push_back(bench::RunProcessOnce(floor_program));
    base_runs.push_back(bench::RunProcessOnce(baseline));
    program_runs.push_back(bench::RunProcessOnce(program));
  }

  const std::string floor_name = BaseName(floor_program[0]);
  const std::string base_name = BaseName(baseline[0]);
  const std::string name = BaseName(program[0]);
  const double aim_bytes = store + file_bytes + 16.0 * 1024 * 1024;
  std::printf(
      "%s: %ld x %ld, file %.1f MiB, store %.1f MiB, %d runs, load %s to %s\n",
      BaseName(sheet).c_str(), width, height, MiB(file_bytes), MiB(store), runs,
      load_before.c_str(), LoadAverage().c_str());
  PrintLine(floor_name, floor_runs);
  PrintLine(base_name, base_runs);
  PrintLine(name, program_runs);

  Paired to_floor = PairedCpu(program_runs, floor_runs);
  Paired to_base = PairedCpu(program_runs, base_runs);
  Paired base_to_floor = PairedCpu(base_runs, floor_runs);
  // The aim is to the floor, or to a baseline run on a sheet of its own.
  const bool aim_to_base = !baseline_sheet.empty();
  auto verdict = [aim](const Paired& p) {
    char text[64];
    std::snprintf(text, sizeof(text), "; aim <= %.2f: %s", aim,
                  p.median <= aim ? "met" : "NOT met");
    return std::string(text);
  };
  std::printf("  paired cpu   %s / %s %.3f (quartiles %.3f to %.3f%s)\n",
              name.c_str(), floor_name.c_str(), to_floor.median, to_floor.lower,
              to_floor.upper, aim_to_base ? "" : verdict(to_floor).c_str());
  std::printf("               %s / %s %.3f (quartiles %.3f to %.3f%s)\n",
              name.c_str(), base_name.c_str(), to_base.median, to_base.lower,
              to_base.upper, aim_to_base ? verdict(to_base).c_str() : "");
  std::printf("               %s / %s %.3f (quartiles %.3f to %.3f)\n",
              base_name.c_str(), floor_name.c_str(), base_to_floor.median,
              base_to_floor.lower, base_to_floor.upper);
  double peak = PeakKib(program_runs) * 1024.0;
  // The memory aim is a converter's; a program measured against a baseline
  // of its own (the repair) holds more than one sheet and has none.
  char memory_aim[96] = "";
  if (!aim_to_base) {
    std::snprintf(memory_aim, sizeof(memory_aim),
                  "; aim store + file + 16 MiB = %.1f MiB (%s)", MiB(aim_bytes),
                  peak <= aim_bytes ? "met" : "NOT met");
  }
  std::printf("  memory       peak %s %.1f, %s %.1f, %s %.1f MiB%s\n",
              name.c_str(), MiB(peak), base_name.c_str(),
              PeakKib(base_runs) / 1024.0, floor_name.c_str(),
              PeakKib(floor_runs) / 1024.0, memory_aim);
  auto wall_ns = [&](const std::vector<Run>& runs) {
    return Summarise(Field(runs, &Run::wall_ms)).median * 1e6 / pixels;
  };
  std::printf(
      "  per pixel    %s %.2f ns, %.2f bytes peak; %s %.2f ns, %.2f bytes "
      "peak; %s %.2f ns\n",
      name.c_str(), wall_ns(program_runs), peak / pixels, base_name.c_str(),
      wall_ns(base_runs), PeakKib(base_runs) * 1024.0 / pixels,
      floor_name.c_str(), wall_ns(floor_runs));
  return 0;
}
