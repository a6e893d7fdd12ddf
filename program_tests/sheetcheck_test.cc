// The built sheetcheck as a user runs it: exit statuses, no wait for Enter,
// no converter output, its picture and JSON, its repaired sheet, and
// agreement with the built converters.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "check/test_sheet.h"
#include "common/png_decoder.h"
#include "program_tests/programs.h"
#include "sprites/test_sheets.h"
#include "testing/ball_sheet.h"
#include "testing/png_suite.h"
#include "testing/test_util.h"

namespace program_tests {
namespace {

// How many entries the folder holds, hidden ones included.
size_t EntriesIn(const std::string& folder) {
  // Counts with readdir, skipping only the . and .. entries; a folder that cannot be opened counts
  // as 0, the same as an empty one.
  size_t n = 0;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") ++n;
    }
    closedir(d);
  }
  return n;
}

using check_test::TestSheet;
using common::Colour;
using testing_util::FileExists;
using testing_util::ProcessResult;
using testing_util::ReadFile;
using testing_util::RunProcess;
using testing_util::TempDir;
using testing_util::WriteFile;

// 32 x 16 with a cell of three colours at cell row 1, column 2.
TestSheet BrokenTiles() {
  // At takes x, then y. Pixels (17, 9) and (18, 10) both lie in cell column 17 / 8 = 2, row 9 / 8
  // = 1, which then holds 62 ground pixels and one pixel of each other colour. The pixel at (1, 1)
  // gives cell 0, 0 just two colours, which is no error.
  TestSheet sheet(32, 16, 0);
  sheet.At(17, 9) = 0xFFFFFF;
  sheet.At(18, 10) = 0x00FFFF;
  sheet.At(1, 1) = 0xFFFFFF;
  return sheet;
}

// Two sprites, a pixel of no class in the second.
TestSheet BrokenSprites() {
  TestSheet sheet(16, 6, 0);
  // The tests below expect the two Y pixels of the fifth row, at x 9 and x 13, to be the errors,
  // both in sprite 1.
  sheet.colours = sprites_test::SheetPixels({
      "EEEEEEEEEEEEEEEE",
      "EDDLLLEEEEEEEEEE",
      "MYYYYYYYYYYYYYYY",
      "DEEEEEEEEEEEEEEE",
      "EEEEEEEEEYEEEYEE",
      "EEEEEEEEEEEEEEEE",
  });
  return sheet;
}

TEST(Sheetcheck, EndsWithoutWaitingAndWritesNoConverterOutput) {
  TempDir dir;
  const std::string sheet = dir.File("broken.png");
  WriteFile(sheet, BrokenTiles().Png());
  // Standard input stays open: a wait for Enter would hang.
  testing_util::RunningProcess run(SheetcheckPath(), {"tiles", sheet});
  ASSERT_TRUE(run.started());
  // Wait returns with status 1, so the error that was found ended the run without a wait for
  // Enter.
  EXPECT_EQ(run.Wait(), 1);
  EXPECT_EQ(run.out().rfind("error: cell row 1, column 2 (x 16-23, y 8-15) "
                            "has 3 colours: ",
                            0),
            0u)
      << run.out();
  // Checking converts nothing: neither converter's output file may appear beside the sheet.
  EXPECT_FALSE(FileExists(sheet + ".inc"));
  EXPECT_FALSE(FileExists(sheet + ".a80"));
}

TEST(Sheetcheck, ExitStatuses) {
  TempDir dir;
  const std::string good = dir.File("good.png");
  WriteFile(good, TestSheet(16, 16, 0).Png());
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Status 0 for a clean sheet, --help and --version; 1 for a sheet that cannot be loaded; 2 for
  // an unknown option or sheet kind. The lowercase /high is accepted.
  const Case cases[] = {
      {{"tiles", good}, 0},
      {{"sprites", good, "/CUTRIGHT", "/high", "--json"}, 0},
      {{"tiles", dir.File("missing.png")}, 1},
      {{"tiles", good, "/WIDE"}, 2},
      {{"pictures", good}, 2},
      {{"--help"}, 0},
      {{"--version"}, 0},
  };
  for (const Case& c : cases) {
    // Only the first argument labels a failure, so the three tiles cases share the label tiles and
    // are told apart by the printed output.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    ProcessResult run = RunProcess(SheetcheckPath(), c.args);
    EXPECT_EQ(run.exitStatus, c.status) << run.out << run.err;
    EXPECT_FALSE(testing_util::SanitizerSpoke(run.err)) << run.err;
  }
}

TEST(Sheetcheck, AgreesWithTheBuiltConverters) {
  TempDir dir;
  const std::string tiles = dir.File("tiles.png");
  WriteFile(tiles, BrokenTiles().Png());
  ProcessResult cellhew = RunProcess(CellhewPath(), {tiles});
  ProcessResult checked = RunProcess(SheetcheckPath(), {"tiles", tiles});
  EXPECT_EQ(cellhew.exitStatus, 1);
  EXPECT_EQ(checked.exitStatus, 1);
  // Both programs must find the same cell, row 1 and column 2, with the same counts 62, 1 and 1.
  // rfind at position 0 makes sheetcheck's line the first of its output.
  EXPECT_NE(cellhew.out.find("Detected more then 2 colors per char at: 1,2\n"
                             "colors 3\n0 0 62\n1 FFFFFF 1\n2 FFFF 1\n"),
            std::string::npos)
      << cellhew.out;
  EXPECT_EQ(checked.out.rfind("error: cell row 1, column 2 (x 16-23, y 8-15) "
                              "has 3 colours: #000000 62 pixels, #FFFFFF 1 "
                              "pixel, #FFFF00 1 pixel\n",
                              0),
            0u)
      << checked.out;

  const std::string sprites = dir.File("sprites.png");
  WriteFile(sprites, BrokenSprites().Png());
  ProcessResult glyphwright =
      RunProcess(GlyphwrightPath(), {sprites, "/CUTUP"});
  ProcessResult json =
      RunProcess(SheetcheckPath(), {"sprites", sprites, "/cutup", "--json"});
  EXPECT_EQ(glyphwright.exitStatus, 1);
  EXPECT_EQ(json.exitStatus, 1);
  EXPECT_NE(glyphwright.out.find("wrong color FFFF at 9,4\n"),
            std::string::npos)
      << glyphwright.out;
  // The JSON lists both Y pixels of sprite 1. Glyphwright's output is searched only for the first,
  // at x 9, and the second is checked by its x alone.
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  ASSERT_EQ(doc["errors"].size(), 2u);
  EXPECT_EQ(doc["errors"][0], nlohmann::json::parse(R"(
      {"problem": "colour", "x": 9, "y": 4, "sprite": 1, "rgb": "#FFFF00"})"));
  EXPECT_EQ(doc["errors"][1]["x"], 13);

  // Without errors both convert and check with exit status 0.
  const std::string good = dir.File("good.png");
  // A sheet of one colour leaves no cell or sprite with too many colours.
  WriteFile(good, TestSheet(32, 16, 0x0000FF).Png());
  for (const std::string kind : {"tiles", "sprites"}) {
    ProcessResult converted =
        RunProcess(kind == "tiles" ? CellhewPath() : GlyphwrightPath(), {good});
    EXPECT_EQ(converted.exitStatus, 0) << converted.out;
    EXPECT_EQ(RunProcess(SheetcheckPath(), {kind, good}).exitStatus, 0);
  }
}

TEST(Sheetcheck, PictureFile) {
  TempDir dir;
  const std::string sheet = dir.File("sheet.png");
  const std::string picture = dir.File("sheet.check.png");
  WriteFile(sheet, BrokenTiles().Png());
  ProcessResult run =
      RunProcess(SheetcheckPath(), {"tiles", sheet, "--picture", picture});
  EXPECT_EQ(run.exitStatus, 1);
  const std::string png = ReadFile(picture);
  common::Image image;
  ASSERT_EQ(common::DecodePng(reinterpret_cast<const uint8_t*>(png.data()),
                              png.size(), &image),
            common::Status::kOk);
  // Only a width above 32 * 8 = 256 pixels is required; what the picture shows is not checked.
  EXPECT_GT(image.width(), 32 * 8);
  // Nor does it replace the sheet through another name.
  const std::string link = dir.File("link.png");
  // link names the sheet itself, so writing the picture there would overwrite the sheet through
  // the symlink.
  ASSERT_EQ(symlink(sheet.c_str(), link.c_str()), 0);
  const std::string before = ReadFile(sheet);
  ProcessResult linked =
      RunProcess(SheetcheckPath(), {"tiles", sheet, "--picture", link});
  EXPECT_EQ(linked.exitStatus, 1);
  EXPECT_EQ(linked.out.rfind("Picture not written, it would replace the "
                             "sheet: " +
                                 link + "\n",
                             0),
            0u)
      << linked.out;
  EXPECT_EQ(ReadFile(sheet), before);
  // A folder cannot take the picture.
  ProcessResult refused =
      RunProcess(SheetcheckPath(), {"tiles", sheet, "--picture", dir.path()});
  EXPECT_EQ(refused.exitStatus, 1);
  EXPECT_EQ(refused.out.rfind("Picture could not be written: " + dir.path() +
                                  " (is a directory)\n",
                              0),
            0u)
      << refused.out;
}

TEST(Sheetcheck, FixWritesASheetTheConvertersConvert) {
  TempDir dir;
  const std::string ball = dir.File("ball.tiles.png");
  const std::string fixed = dir.File("ball.fixed.png");
  WriteFile(ball, testing_util::RgbPng(testing_util::kBallSheetWidth,
                                       testing_util::kBallSheetHeight,
                                       testing_util::BallSheetPixels()));
  const std::string before = ReadFile(ball);
  ProcessResult tiles =
      RunProcess(SheetcheckPath(), {"tiles", ball, "--fix", fixed});
  EXPECT_EQ(tiles.exitStatus, 0) << tiles.out << tiles.err;
  EXPECT_NE(tiles.out.find("\nrepair: cell row 0, column 2 (x 16-23, y 0-7): "
                           "kept #000000 and #FFFF00, 9 pixels changed, "
                           "largest change 61.6\n"),
            std::string::npos)
      << tiles.out;
  const std::string summary = "repaired 14 cells (92 pixels) into " + fixed +
                              "\n" + ball +
                              ": 14 errors, 0 warnings in the repaired sheet\n";
  // The summary must be the exact end of the output, taken as that many trailing bytes.
  EXPECT_EQ(tiles.out.substr(tiles.out.size() - summary.size()), summary);
  // The original bytes are unchanged and still fail cellhew, while the repaired copy converts: the
  // repair goes only to the --fix path.
  EXPECT_EQ(ReadFile(ball), before);
  EXPECT_EQ(RunProcess(CellhewPath(), {ball}).exitStatus, 1);
  EXPECT_EQ(RunProcess(CellhewPath(), {fixed}).exitStatus, 0);

  const std::string sprites = dir.File("sprites.png");
  const std::string fixed_sprites = dir.File("sprites.fixed.png");
  WriteFile(sprites, BrokenSprites().Png());
  ProcessResult repaired = RunProcess(
      SheetcheckPath(), {"sprites", sprites, "/CUTUP", "--fix", fixed_sprites});
  EXPECT_EQ(repaired.exitStatus, 0);
  // Everything from the first repair: line onward is compared, which pins both pixel repairs in
  // order of x and makes the summary the whole tail.
  EXPECT_EQ(repaired.out.substr(repaired.out.find("repair:")),
            "repair: sprite 1, x 9, y 4 (cell row 0, column 1): #FFFF00 to "
            "#FFFFFF\n"
            "repair: sprite 1, x 13, y 4 (cell row 0, column 1): #FFFF00 to "
            "#FFFFFF\n"
            "repaired 2 pixels into " +
                fixed_sprites + "\n" + sprites +
                ": 2 errors, 0 warnings in the repaired sheet\n");
  // The repaired sprite sheet passes both glyphwright and sheetcheck.
  EXPECT_EQ(RunProcess(GlyphwrightPath(), {fixed_sprites, "/CUTUP"}).exitStatus,
            0);
  EXPECT_EQ(RunProcess(SheetcheckPath(), {"sprites", fixed_sprites, "/CUTUP"})
                .exitStatus,
            0);
}

TEST(Sheetcheck, FixNeverReplacesTheSheet) {
  TempDir dir;
  const std::string sheet = dir.File("sheet.png");
  WriteFile(sheet, BrokenTiles().Png());
  const std::string before = ReadFile(sheet);
  const std::string link = dir.File("link.png");
  ASSERT_EQ(symlink(sheet.c_str(), link.c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string line;
  };
  // The last case gives --fix no path, a usage error with status 2. Its empty line is found in any
  // output, so only its status is checked.
  const Case cases[] = {
      {{"tiles", sheet, "--fix", link},
       1,
       "Repaired sheet not written, it would replace the sheet: " + link},
      {{"tiles", sheet, "--fix", sheet},
       1,
       "Repaired sheet not written, it would replace the sheet: " + sheet},
      {{"tiles", sheet, "--fix", dir.path()},
       1,
       "Repaired sheet could not be written: " + dir.path() +
           " (is a directory)"},
      {{"tiles", dir.File("missing.png"), "--fix", dir.File("out.png")},
       1,
       "Image could not be loaded: " + dir.File("missing.png") +
           " (no such file)"},
      {{"tiles", sheet, "--fix"}, 2, ""},
  };
  for (const Case& c : cases) {
    // The trace shows the last argument: the --fix target, or --fix itself for the case without
    // one.
    SCOPED_TRACE(c.args.back());
    ProcessResult run = RunProcess(SheetcheckPath(), c.args);
    EXPECT_EQ(run.exitStatus, c.status) << run.out << run.err;
    // The line may be on either stream, so both are searched as one text.
    EXPECT_NE((run.out + run.err).find(c.line), std::string::npos) << run.out;
    EXPECT_FALSE(testing_util::SanitizerSpoke(run.err)) << run.err;
  }
  // After every case the sheet is byte for byte as before, and the failed load wrote no out.png.
  EXPECT_EQ(ReadFile(sheet), before);
  EXPECT_FALSE(FileExists(dir.File("out.png")));
}

// A tmpfs of the given size (or read-only), mounted for the test's life
// where the system lets us; why not in *why otherwise.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& path, const char* options,
                  unsigned long flags, std::string* why)
      : path_(path) {
    // The result is ignored: the folder may exist already, and any failure shows in the mount that
    // follows.
    mkdir(path.c_str(), 0777);
    // Mounting usually needs privileges, so where it fails, the cases on this file system are
    // skipped with strerror's text as the reason.
    mounted_ = mount("tmpfs", path.c_str(), "tmpfs", flags, options) == 0;
    if (!mounted_) *why = std::string("mount failed: ") + std::strerror(errno);
  }
  ~SmallFileSystem() {
    // MNT_DETACH detaches even a busy mount; only a successful mount is undone.
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

// Every way the system refuses a write, for both files: the line with the
// system's reason, status 1 (not a signal), an earlier file at the path
// byte for byte as it was, and no temporary file left. Noise makes both
// files larger than the small file systems and the file size limit.
TEST(Sheetcheck, WriteFailuresSayWhyAndKeepTheEarlierFile) {
  TempDir dir;
  const std::string sheet = dir.File("noise.png");
  TestSheet noise(128, 128, 0);
  for (size_t i = 0; i < noise.colours.size(); ++i) {
    // The product is unsigned, so it wraps instead of overflowing; the mask keeps 24 bits, which
    // scatters colours across the sheet.
    noise.colours[i] = static_cast<Colour>(i * 2654435761u) & 0xFFFFFF;
  }
  WriteFile(sheet, noise.Png());
  // Each case that has one plants this file at its target beforehand and expects it back byte for
  // byte after the refused write.
  const std::string earlier = BrokenTiles().Png();
  const std::string small = dir.File("small");
  const std::string read_only = dir.File("read-only");
  const std::string pipe_path = dir.File("pipe.png");
  // A named pipe at the target, which must be refused as such.
  ASSERT_EQ(mkfifo(pipe_path.c_str(), 0666), 0);
  std::string small_why;
  std::string read_only_why;
  SmallFileSystem full(small, "size=16k", 0, &small_why);
  // The earlier file is planted only when the tmpfs mounted; otherwise the full disk case is
  // skipped.
  if (full.mounted()) WriteFile(small + "/out.png", earlier);
  // Mounted read-only and empty, so its target has no earlier file.
  SmallFileSystem locked(read_only, "size=16k", MS_RDONLY, &read_only_why);
  struct Case {
    const char* name;
    std::string folder;  // holds the target, and nothing else afterwards
    std::string target;
    long long fileSizeLimit;
    std::string reason;
    std::string skipped;  // why the case cannot run here
  };
  const Case cases[] = {
      {"full disk", small, small + "/out.png", -1, "no space left on device",
       full.mounted() ? "" : small_why},
      {"file size limit", dir.File("limited"), dir.File("limited/out.png"),
       8192, "file too large", ""},
      {"missing folder", "", dir.File("missing/out.png"), -1,
       "no such file or directory", ""},
      {"read-only", read_only, read_only + "/out.png", -1,
       "read-only file system", locked.mounted() ? "" : read_only_why},
      {"folder", "", dir.path(), -1, "is a directory", ""},
      {"named pipe", "", pipe_path, -1, "is a named pipe", ""},
      {"device", "", "/dev/null", -1, "is a device", ""},
  };
  // The size limit case writes into an ordinary folder that also starts with the earlier file.
  mkdir(dir.File("limited").c_str(), 0777);
  WriteFile(dir.File("limited/out.png"), earlier);
  for (const Case& c : cases) {
    if (!c.skipped.empty()) {
      // A skipped case is printed, not failed, so the test still passes where mounting is not
      // allowed.
      std::printf("case \"%s\" skipped: %s\n", c.name, c.skipped.c_str());
      continue;
    }
    // Both outputs meet every case, so each refusal is checked for the repaired sheet and for the
    // picture.
    for (const char* option : {"--fix", "--picture"}) {
      SCOPED_TRACE(std::string(c.name) + " " + option);
      testing_util::RunningProcess run(SheetcheckPath(),
                                       {"tiles", sheet, option, c.target}, "",
                                       c.fileSizeLimit);
      ASSERT_TRUE(run.started());
      EXPECT_EQ(run.Wait(), 1);
      const std::string line =
          std::string(std::string(option) == "--fix" ? "Repaired sheet"
                                                     : "Picture") +
          " could not be written: " + c.target + " (" + c.reason + ")\n";
      // The line is accepted at the start of the output or after any newline, since other report
      // lines may come before it.
      EXPECT_TRUE(run.out().rfind(line, 0) == 0 ||
                  run.out().find("\n" + line) != std::string::npos)
          << run.out().substr(run.out().size() - 200);
      if (!c.folder.empty()) {
        // Cases with a folder check what is left in it. The read-only one had no earlier file, so
        // its target is expected to read as empty and the folder to hold nothing.
        const bool earlier_file = c.folder != read_only;
        EXPECT_EQ(ReadFile(c.target), earlier_file ? earlier : "");
        // One entry, the earlier file, means no temporary file was left beside it.
        EXPECT_EQ(EntriesIn(c.folder), earlier_file ? 1u : 0u);
      }
    }
  }
}

TEST(Sheetcheck, PngSuiteRunsWithoutACrash) {
  std::vector<testing_util::PngSuiteFile> files;
  const std::string why = testing_util::FindPngSuite(&files);
  if (!why.empty()) FAIL() << why;
  TempDir dir;
  const std::string picture = dir.File("picture.png");
  for (const testing_util::PngSuiteFile& file : files) {
    const std::string& name = file.name;
    SCOPED_TRACE(name);
    const std::string& sheet = file.path;
    // Tiles with JSON and a picture, and sprites with both cut options and a picture, each run
    // over every file of the suite, corrupt ones included.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"tiles", sheet, "--json", "--picture",
                                   picture},
          std::vector<std::string>{"sprites", sheet, "/CUTRIGHT", "/CUTUP",
                                   "--picture", picture}}) {
      ProcessResult run = RunProcess(SheetcheckPath(), args);
      EXPECT_FALSE(testing_util::SanitizerSpoke(run.err)) << run.err;
      // Status 2 is kept for refused arguments, so only 0 and 1 may end these runs.
      EXPECT_TRUE(run.exitStatus == 0 || run.exitStatus == 1);
      // Names starting with x are the suite's corrupt files, which must always fail.
      if (name[0] == 'x') {
        EXPECT_EQ(run.exitStatus, 1);
      }
      // args[2] tells the lists apart: only the tiles run asks for JSON, and its whole output must
      // then parse, even for a corrupt file.
      if (args[2] == "--json") {
        EXPECT_TRUE(nlohmann::json::accept(run.out)) << run.out;
      }
    }
  }
}

}  // namespace
}  // namespace program_tests
