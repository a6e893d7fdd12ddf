// Each Windows program against its Linux twin: the same files in a folder,
// the same command line, and then the same exit status, the same console
// lines (CR LF on Windows), and the same files left in the folder, byte for
// byte but for the creation line of an output file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "sprites/test_sheets.h"
#include "testing/png_suite.h"
#include "testing/test_util.h"
#include "windows_tests/windows_programs.h"

namespace windows_tests {
namespace {

using testing_util::ReadFile;
using testing_util::TempDir;
using testing_util::WriteFile;

// Seed bytes are compared with this string by value, so a seed whose contents are exactly this
// text becomes a directory. RunIn also records every directory it finds under this mark.
constexpr char kFolder[] = "<folder>";  // seeds a folder instead of a file

// One entry written into the fresh folder before a run: its bytes, or kFolder for a directory.
struct Seed {
  std::string name;
  std::string bytes;
};

// What a run leaves behind.
struct Outcome {
  // Stays -1 until the run's exit status is copied in.
  int status = -1;
  std::string out;
  std::string err;
  // Seeds, outputs and directories all take part in the comparison. Since the map is sorted, the
  // order of the directory listing does not matter.
  std::map<std::string, std::string> files;  // by path in the folder
};

// An output file with its creation line, checked, replaced by a mark.
std::string WithoutCreationTime(const std::string& text) {
  // Only the second line is examined. With C a creation line, "H\r\nC\r\nrest" becomes
  // "H\r\n<creation line>\r\nrest". Text with fewer than two CR LF line ends, or with any other
  // second line, is returned unchanged.
  size_t first = text.find("\r\n");
  if (first == std::string::npos) return text;
  size_t second = text.find("\r\n", first + 2);
  if (second == std::string::npos) return text;
  std::string line = text.substr(first + 2, second - first - 2);
  if (!testing_util::IsCreationLine(line)) return text;
  // The CR LF before and after the replaced line is kept, so the two twins' files still compare
  // line for line.
  return text.substr(0, first + 2) + "<creation line>" + text.substr(second);
}

Outcome RunIn(const std::string& program, bool windows,
              const std::vector<std::string>& args,
              const std::vector<Seed>& seeds) {
  // Each run gets its own empty folder, so the Linux and Windows runs of one case never see each
  // other's files.
  TempDir dir;
  for (const Seed& seed : seeds) {
    if (seed.bytes == kFolder) {
      std::filesystem::create_directories(dir.File(seed.name));
    } else {
      WriteFile(dir.File(seed.name), seed.bytes);
    }
  }
  // Enter is there for every wait.
  testing_util::ProcessResult run =
      windows ? RunWindows(program, args, "\n", dir.path())
              : testing_util::RunProcess(program, args, "\n", dir.path());
  Outcome outcome;
  outcome.status = run.exitStatus;
  // ConsoleText brings the Windows console's CR LF lines to the Linux form. Output files are
  // compared as written, apart from their creation line.
  outcome.out = windows ? ConsoleText(run.out) : run.out;
  outcome.err = windows ? ConsoleText(run.err) : run.err;
  // The walk covers the seeds too, so a seed that the program changed or removed shows up as a
  // difference.
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(dir.path())) {
    std::string name =
        std::filesystem::relative(entry.path(), dir.path()).string();
    // A directory is stored as kFolder, so a seeded folder that survives compares equal, and a
    // file in its place does not.
    outcome.files[name] = entry.is_directory()
                              ? kFolder
                              : WithoutCreationTime(ReadFile(entry.path()));
  }
  return outcome;
}

void ExpectSameRun(const Twins& program, const std::vector<std::string>& args,
                   const std::vector<Seed>& seeds) {
  std::string shown = program.name;
  // Each argument is shown in brackets, so an empty argument appears as "[]" in a failure.
  for (const std::string& arg : args) shown += " [" + arg + "]";
  SCOPED_TRACE(shown);
  // Linux runs first, then Windows, each in a fresh folder with the same seeds. All four parts are
  // compared even when an earlier one differs.
  Outcome on_linux = RunIn(program.linux, false, args, seeds);
  Outcome on_windows = RunIn(program.windows, true, args, seeds);
  EXPECT_EQ(on_windows.status, on_linux.status);
  EXPECT_EQ(on_windows.out, on_linux.out);
  EXPECT_EQ(on_windows.err, on_linux.err);
  EXPECT_EQ(on_windows.files, on_linux.files);
}

std::string Example(const std::string& name) {
  // Reads the committed example from the source tree, not from the archive.
  return ReadFile(std::string(SOURCE_DIR) + "/examples/" + name);
}

TEST(WindowsPrograms, ConvertTheExamplesAsOnLinux) {
  const std::string dungeon = Example("dungeon.tiles.png");
  const std::string hud = Example("hud.tiles.png");
  ExpectSameRun(Cellhew(), {"dungeon.tiles.png"},
                {{"dungeon.tiles.png", dungeon}});
  ExpectSameRun(Cellhew(), {"hud.tiles.png"}, {{"hud.tiles.png", hud}});
  for (const char* name :
       {"arrow.sprites.png", "coin.sprites.png", "ship.sprites.png"}) {
    const std::vector<Seed> seeds = {{name, Example(name)}};
    // Two flag sets per example, spelled in mixed case, so the twins must also agree on how flags
    // are matched.
    ExpectSameRun(Glyphwright(), {name, "/HIGH", "/LENGTH"}, seeds);
    ExpectSameRun(Glyphwright(), {name, "/cutup", "/CutRight", "/ANDOR"},
                  seeds);
  }
}

// The committed include files, as cellhew.exe writes them.
TEST(WindowsPrograms, TileExamplesGiveTheExpectedBytes) {
  for (const char* name : {"dungeon.tiles.png", "hud.tiles.png"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteFile(dir.File(name), Example(name));
    // Standard input is empty here, and the output is compared raw, CR LF included, with the
    // single expected line.
    testing_util::ProcessResult run =
        RunWindows(Cellhew().windows, {name}, "", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "Loading file " + std::string(name) + "\r\n");
    // Both the written .inc and the committed expectation have their creation line masked before
    // the comparison.
    EXPECT_EQ(
        WithoutCreationTime(ReadFile(dir.File(name) + ".inc")),
        WithoutCreationTime(Example(std::string(name) + ".inc.expected")));
  }
}

// Names of every script load and are written, and the set name keeps the
// name's bytes; a space in a quoted name, and a hidden output file that is
// emptied and rewritten.
TEST(WindowsPrograms, NamesOutsideTheCodePage) {
  const std::string tiles = Example("hud.tiles.png");
  const std::string sprites = Example("ship.sprites.png");
  for (const char* name : {"m\xC3\xB6n\xE2\x82\xACy.png",  // mön€y.png
                           "\xD0\xBB\xD0\xB8\xD1\x81\xD1\x82.png",  // лист.png
                           "\xE3\x82\xB9\xE3\x83\x97\xE3\x83\xA9\xE3\x82\xA4"
                           "\xE3\x83\x88.png",  // スプライト.png
                           "my sheet.png"}) {
    ExpectSameRun(Cellhew(), {name}, {{name, tiles}});
    ExpectSameRun(Glyphwright(), {name, "/HIGH"}, {{name, sprites}});
  }
  // The seeded .inc is 100000 bytes, so if the run did not empty the file before rewriting it, a
  // leftover tail would make the files differ.
  ExpectSameRun(
      Cellhew(), {".hidden.png"},
      {{".hidden.png", tiles}, {".hidden.png.inc", std::string(100000, 'x')}});
}

TEST(WindowsPrograms, FailuresWithTheirLinesAndStatuses) {
  const std::string tiles = Example("hud.tiles.png");
  const std::vector<Seed> good = {{"a.png", tiles}};
  const struct {
    const Twins& program;
    std::vector<std::string> args;
    std::vector<Seed> seeds;
  } kCases[] = {
      {Cellhew(), {"a.png", "/height"}, good},
      {Glyphwright(), {"a.png", "/HIGH", ""}, good},
      {Cellhew(), {"/HIGH", "a.png"}, good},
      {Cellhew(), {"missing.png"}, {}},
      {Cellhew(), {"folder.png"}, {{"folder.png", kFolder}}},
      {Glyphwright(), {"text.png"}, {{"text.png", "not a picture\n"}}},
      {Cellhew(), {"cut.png"}, {{"cut.png", tiles.substr(0, 300)}}},
      {Cellhew(), {"a.png"}, {{"a.png", tiles}, {"a.png.inc", kFolder}}},
      {Cellhew(), {"broken.png"}, {{"broken.png", BrokenTileSheet()}}},
      {Glyphwright(),
       {"broken.png", "/CUTUP"},
       {{"broken.png",
         sprites_test::SheetPng(
             {"EEEEEEEE", "EDDLLLEE", "MMMMMMMM", "DEEEEEEE", "EEEEEYEE"})}}},
  };
  // The cases give only seeds and arguments. The expected status, lines and files are whatever the
  // Linux twin produces.
  for (const auto& c : kCases) ExpectSameRun(c.program, c.args, c.seeds);
}

TEST(WindowsPrograms, SheetcheckGivesTheSameJsonPictureAndRepair) {
  const std::string docs = std::string(SOURCE_DIR) + "/docs/";
  const std::string broken = BrokenTileSheet();
  const struct {
    const char* kind;
    const char* name;
    std::string bytes;
  } kSheets[] = {
      {"tiles", "sheet.png", ReadFile(docs + "sheetcheck-example.tiles.png")},
      {"sprites", "sheet.png",
       ReadFile(docs + "sheetcheck-example.sprites.png")},
      {"tiles", "broken.png", broken},
      {"tiles", "hud.png", Example("hud.tiles.png")},
      {"tiles", "ball.png", ReadFile(docs + "fix-example.tiles.png")},
  };
  for (const auto& sheet : kSheets) {
    const std::vector<Seed> seeds = {{sheet.name, sheet.bytes}};
    // Three runs per sheet: the plain report, JSON with a picture, and a repair. The p.png and
    // f.png they write land in the folder and are compared byte for byte.
    ExpectSameRun(Sheetcheck(), {sheet.kind, sheet.name}, seeds);
    ExpectSameRun(Sheetcheck(),
                  {sheet.kind, sheet.name, "--json", "--picture", "p.png"},
                  seeds);
    // The repaired sheet, byte for byte, and its report.
    ExpectSameRun(Sheetcheck(), {sheet.kind, sheet.name, "--fix", "f.png"},
                  seeds);
  }
  ExpectSameRun(
      Sheetcheck(),
      {"sprites", "sheet.png", "/CUTUP", "--fix", "f.png", "--json"},
      {{"sheet.png", ReadFile(docs + "sheetcheck-example.sprites.png")}});
  // The converters' flags, which begin with a slash as Windows options do.
  ExpectSameRun(
      Sheetcheck(), {"sprites", "sheet.png", "/CUTUP", "/high", "--json"},
      {{"sheet.png", ReadFile(docs + "sheetcheck-example.sprites.png")}});
  // With no seeds, the named sheet is missing in both folders.
  ExpectSameRun(Sheetcheck(), {"sprites", "missing.png", "--json"}, {});
  ExpectSameRun(Sheetcheck(), {"tiles", "sheet.png", "/WIDE"},
                {{"sheet.png", broken}});
}

// The repaired sheet and the picture replace an earlier file whole, are
// refused with the same reasons, and go to the standard output byte for
// byte.
TEST(WindowsPrograms, SheetcheckWritesItsFilesAsOnLinux) {
  const std::string broken = BrokenTileSheet();
  const std::string earlier = "an earlier file";
  for (const char* option : {"--fix", "--picture"}) {
    // Per option: an existing file to replace, a folder in the way, and a path under a directory
    // "no" that was never created.
    ExpectSameRun(Sheetcheck(), {"tiles", "b.png", option, "out.png"},
                  {{"b.png", broken}, {"out.png", earlier}});
    ExpectSameRun(Sheetcheck(), {"tiles", "b.png", option, "out.png"},
                  {{"b.png", broken}, {"out.png", kFolder}});
    ExpectSameRun(Sheetcheck(), {"tiles", "b.png", option, "no/out.png"},
                  {{"b.png", broken}});
    SCOPED_TRACE(option);
    TempDir dir;
    WriteFile(dir.File("b.png"), broken);
    const testing_util::ProcessResult on_linux = testing_util::RunProcess(
        Sheetcheck().linux, {"tiles", "b.png", option, "-"}, "", dir.path());
    const testing_util::ProcessResult on_windows = RunWindows(
        Sheetcheck().windows, {"tiles", "b.png", option, "-"}, "", dir.path());
    EXPECT_EQ(on_windows.exitStatus, on_linux.exitStatus);
    // The PNG signature holds CR LF, LF and 0x1A, so any text-mode change to standard output would
    // alter it. That is why out is compared raw while err goes through ConsoleText.
    EXPECT_EQ(on_windows.out.compare(0, 8, "\x89PNG\r\n\x1A\n"), 0);
    EXPECT_EQ(on_windows.out, on_linux.out);
    EXPECT_EQ(ConsoleText(on_windows.err), on_linux.err);
  }
}

TEST(WindowsPrograms, PngSuiteGivesTheSameLines) {
  std::vector<testing_util::PngSuiteFile> files;
  const std::string why = testing_util::FindPngSuite(&files);
  // A missing PNG suite fails with FindPngSuite's reason rather than passing with nothing checked.
  if (!why.empty()) FAIL() << why;
  for (const testing_util::PngSuiteFile& file : files) {
    const std::string& name = file.name;
    const std::vector<Seed> seeds = {{name, ReadFile(file.path)}};
    ExpectSameRun(Cellhew(), {name}, seeds);
    ExpectSameRun(Glyphwright(), {name, "/CUTRIGHT"}, seeds);
  }
}

}  // namespace
}  // namespace windows_tests
