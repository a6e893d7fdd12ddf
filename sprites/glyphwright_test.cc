// The sprite converter end to end: the built glyphwright on PNG sheets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sprites/test_sheets.h"
#include "testing/test_util.h"

namespace {

using testing_util::BodyLines;
using testing_util::CrLfLines;
using testing_util::FileExists;
using testing_util::IsCreationLine;
using testing_util::ProcessResult;
using testing_util::ReadFile;
using testing_util::RgbPng;
using testing_util::RunProcess;
using testing_util::TempDir;
using testing_util::WriteFile;

using Lines = std::vector<std::string>;

// The width comes from the first row, so the rows must be non-empty and all of one length, with
// one letter per pixel.
std::string WriteSheet(const TempDir& dir, const std::string& name,
                       const Lines& rows) {
  std::string path = dir.File(name);
  WriteFile(path, RgbPng(static_cast<int>(rows[0].size()),
                         static_cast<int>(rows.size()),
                         sprites_test::SheetPixels(rows)));
  return path;
}

// The sheet path comes first and the flags follow in the order given; input goes to the program,
// and the cases that end in an error pass a newline.
ProcessResult RunGlyphwright(const std::string& sheet, const Lines& flags,
                             const std::string& input = "") {
  Lines args = {sheet};
  args.insert(args.end(), flags.begin(), flags.end());
  return RunProcess(GLYPHWRIGHT_PATH, args, input);
}

// The worked example's body with /CUTRIGHT /CUTUP /HIGH /LENGTH.
const Lines& TrimmedDemoBody() {
  // The body is static, so the returned reference stays valid; its high and len lines appear only
  // with /HIGH and /LENGTH.
  static const Lines body = {"demo_000",
                             "\tdb\t2\t;high",
                             "\tdb\t1\t;len",
                             "\tdb\t#3E,#60",
                             "\tdb\t#FF,#F0",
                             "demo_001",
                             "\tdb\t2\t;high",
                             "\tdb\t2\t;len",
                             "\tdb\t#01,#80,#00,#00",
                             "\tdb\t#00,#00,#02,#40"};
  return body;
}

// The whole output file: header lines checked, body returned.
Lines CheckedBody(const std::string& output_path, const std::string& set_name) {
  Lines lines = CrLfLines(ReadFile(output_path));
  // With fewer than two lines, the failure is recorded and an empty body is returned, so the
  // caller's comparison fails instead of indexing past the end.
  if (lines.size() < 2) {
    ADD_FAILURE() << "no header in " << output_path;
    return {};
  }
  EXPECT_EQ(lines[0], ";spriteset: " + set_name);
  EXPECT_TRUE(IsCreationLine(lines[1])) << lines[1];
  return Lines(lines.begin() + 2, lines.end());
}

// Without flags, each db line holds four bytes: the mask and graphic of two byte columns. With
// /ANDOR an empty column reads #FF,#00, because the mask marks every empty pixel, as in the
// encoder's and_or mode.
TEST(Glyphwright, WorkedExample) {
  struct Case {
    Lines flags;
    std::string console;
    Lines body;
  };
  const Case cases[] = {
      {{},
       "3x16\n2x16\n",
       {"demo_000", "\tdb\t#00,#00,#00,#00", "\tdb\t#3E,#60,#00,#00",
        "\tdb\t#FF,#F0,#00,#00", "demo_001", "\tdb\t#01,#80,#00,#00",
        "\tdb\t#00,#00,#02,#40"}},
      {{"/CUTRIGHT", "/CUTUP", "/HIGH", "/LENGTH"},
       "3x8\n2x16\n",
       TrimmedDemoBody()},
      {{"/ANDOR"},
       "3x16\n2x16\n",
       {"demo_000", "\tdb\t#FF,#00,#FF,#00", "\tdb\t#C1,#1C,#FF,#00",
        "\tdb\t#00,#0F,#FF,#00", "demo_001", "\tdb\t#FE,#00,#FF,#00",
        "\tdb\t#FF,#00,#FD,#00"}},
  };
  // Each run writes demo.png.a80 anew, and the file is read right after, before the next case
  // overwrites it.
  TempDir dir;
  std::string sheet = WriteSheet(dir, "demo.png", sprites_test::DemoRows());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.flags));
    ProcessResult run = RunGlyphwright(sheet, c.flags);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "Loading file " + sheet + "\n" + c.console);
    EXPECT_EQ(CheckedBody(sheet + ".a80", "demo"), c.body);
  }
}

// A sheet with alpha is stored with four bytes a pixel, one without with
// three: the same pixels give the same lines, with and without the trims,
// including a trimmed width that reaches past the sheet's right edge.
TEST(Glyphwright, SheetsWithAlphaGiveTheSameLines) {
  // Width 21 makes the third byte column reach past the right edge. Every seventh row, where y % 7
  // == 6, is a marker row (M at x = 0, Y after it), so the 35 rows hold five sprites of six rows
  // each.
  const int width = 21, height = 35;
  Lines rows;
  unsigned random = 1;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      // A fixed seed draws the same sheet on every run; the bits from 16 up pick D, L or E.
      random = random * 1103515245u + 12345u;
      row += y % 7 == 6 ? (x == 0 ? 'M' : 'Y') : "DLE"[(random >> 16) % 3];
    }
    rows.push_back(row);
  }
  std::vector<testing_util::Colour> pixels = sprites_test::SheetPixels(rows);
  testing_util::RgbAndAlphaSheets sheets(width, height, pixels);
  const std::string& rgb = sheets.rgb();
  const std::string& alpha = sheets.alpha();
  for (const Lines& flags : {Lines{}, Lines{"/CUTRIGHT", "/CUTUP", "/ANDOR"}}) {
    SCOPED_TRACE(flags.empty() ? "no flags" : "trimmed, AND-OR");
    ASSERT_EQ(RunGlyphwright(rgb, flags).exit_status, 0);
    ASSERT_EQ(RunGlyphwright(alpha, flags).exit_status, 0);
    Lines from_rgb = BodyLines(ReadFile(rgb + ".a80"));
    // The lower bound keeps two empty outputs from passing as equal.
    EXPECT_GE(from_rgb.size(), 5u * 7);
    EXPECT_EQ(BodyLines(ReadFile(alpha + ".a80")), from_rgb);
  }
}

TEST(Glyphwright, FlagsInAnyCaseAndOrder) {
  const Lines orders[] = {
      {"/length", "/cutup", "/high", "/cutright"},
      {"/Cutright", "/HIGH", "/cUtUp", "/Length", "/high"},
  };
  TempDir dir;
  std::string sheet = WriteSheet(dir, "demo.png", sprites_test::DemoRows());
  for (const Lines& flags : orders) {
    SCOPED_TRACE(testing::PrintToString(flags));
    ProcessResult run = RunGlyphwright(sheet, flags);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(CheckedBody(sheet + ".a80", "demo"), TrimmedDemoBody());
  }
}

TEST(Glyphwright, WrongParameterCreatesNoFile) {
  struct Case {
    Lines flags;
    std::string shown;
  };
  // /height is not a flag, though /HIGH is. A flag is shown exactly as typed, spaces included, and
  // when several are wrong only the first, /AndOrs, is reported.
  const Case cases[] = {
      {{"/height"}, "/height"},
      {{"/cut-up"}, "/cut-up"},
      {{"-HIGH"}, "-HIGH"},
      {{"HIGH"}, "HIGH"},
      {{""}, ""},
      {{" /HIGH"}, " /HIGH"},
      {{"/HIGH", "/AndOrs", "/bogus"}, "/AndOrs"},
  };
  TempDir dir;
  std::string sheet = WriteSheet(dir, "demo.png", sprites_test::DemoRows());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.flags));
    ProcessResult run = RunGlyphwright(sheet, c.flags, "\n");
    // Exit status 2 comes with no .a80 file, so the flags are rejected before any output file is
    // made.
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "Wrong parameter: " + c.shown + "\n");
    EXPECT_FALSE(FileExists(sheet + ".a80"));
  }
}

TEST(Glyphwright, WrongColourInTheThirdSprite) {
  TempDir dir;
  // Marker rows at y = 1, 3 and 6 split the sheet, so the third sprite is rows 4 and 5, and the Y
  // at x = 3, y = 5 stops the run with status 1. Row 4 is still written: its dark pixel at x = 2
  // gives graphic #20 and mask #04, and row 7 is never reached.
  std::string sheet = WriteSheet(dir, "stop.png",
                                 {"DEEEEEEE",  //
                                  "MEEEEEEE",  //
                                  "LEEEEEEE",  //
                                  "MEEEEEEE",  //
                                  "EEDEEEEE",  //
                                  "EEEYEEEE",  //
                                  "MEEEEEEE",  //
                                  "DEEEEEEE"});
  ProcessResult run = RunGlyphwright(sheet, {"/length"}, "\n");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "Loading file " + sheet +
                         "\n1x8\n1x8\n2x8\nwrong color FFFF at 3,5\n");
  EXPECT_EQ(CheckedBody(sheet + ".a80", "stop"),
            (Lines{"stop_000", "\tdb\t1\t;len", "\tdb\t#01,#80", "stop_001",
                   "\tdb\t1\t;len", "\tdb\t#01,#00", "stop_002",
                   "\tdb\t1\t;len", "\tdb\t#04,#20"}));
}

TEST(Glyphwright, ImageThatCannotBeLoaded) {
  TempDir dir;
  // A file that is not a PNG and a file that is not there both end with status 1, yet each leaves
  // an .a80 holding only the header, named after the sheet without .png.
  std::string not_png = dir.File("notes.png");
  WriteFile(not_png, "just text\n");
  for (const std::string& path : {not_png, dir.File("missing.png")}) {
    SCOPED_TRACE(path);
    ProcessResult run = RunGlyphwright(path, {"/CUTUP"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "Loading file " + path +
                           "\nImage could not be loaded: " + path + "\n");
    EXPECT_TRUE(
        CheckedBody(path + ".a80", path == not_png ? "notes" : "missing")
            .empty());
  }
}

// The bytes the db lines stand for: "#" hexadecimal and plain decimal
// values, up to a comment.
std::string DbBytes(const Lines& body) {
  std::string bytes;
  for (const std::string& line : body) {
    if (line.rfind("\tdb\t", 0) != 0) continue;
    // Without a ';', find gives npos, and npos - 4 as a length takes the rest of the line.
    std::string values = line.substr(4, line.find(';') - 4);
    size_t start = 0;
    while (start < values.size()) {
      size_t end = values.find(',', start);
      if (end == std::string::npos) end = values.size();
      std::string v = values.substr(start, end - start);
      bytes.push_back(static_cast<char>(
          v[0] == '#' ? std::strtol(v.c_str() + 1, nullptr, 16)
                      : std::strtol(v.c_str(), nullptr, 10)));
      start = end + 1;
    }
  }
  return bytes;
}

TEST(Glyphwright, AssemblerTakesTheOutputAsWritten) {
  TempDir dir;
  std::string sheet = WriteSheet(dir, "ship.png",
                                 {"EEELLEEEEEEEEEEE",  //
                                  "EEDLLDEEEEEEEEEE",  //
                                  "EDDLLDDEDDDDDEEE",  //
                                  "MEEEEEEEEEEEEEEE",  //
                                  "LEEEEEEEEEEEEEED"});
  ProcessResult run =
      RunGlyphwright(sheet, {"/HIGH", "/LENGTH", "/CUTRIGHT", "/ANDOR"});
  ASSERT_EQ(run.exit_status, 0);
  Lines body = CheckedBody(sheet + ".a80", "ship");
  std::string expected = DbBytes(body);
  // The first sprite has three rows of two byte columns at two bytes each, plus its high and len
  // bytes. The second is one row, also two columns wide because of its D at x = 15, plus its high
  // and len: 20 bytes in all.
  ASSERT_EQ(expected.size(), 2u + 2 * 3 * 2 + 2 + 2 * 2);
  std::string binary = dir.File("ship.bin");
  // A missing assembler fails the test and names its path instead of skipping it.
  ASSERT_TRUE(FileExists(PASMO_PATH))
      << "the assembler pasmo is not installed (" << PASMO_PATH << ")";
  ProcessResult assembled =
      RunProcess(PASMO_PATH, {"--bin", sheet + ".a80", binary});
  ASSERT_EQ(assembled.exit_status, 0) << assembled.out << assembled.err;
  // The binary must equal the bytes parsed from the db lines, so the labels, tabs and comments as
  // written must assemble to nothing more.
  EXPECT_EQ(ReadFile(binary), expected);
}

TEST(Glyphwright, PngSuiteRunsWithoutACrash) {
  const std::string suite = PNGSUITE_DIR;
  std::vector<std::string> names = testing_util::PngFilesIn(suite);
  ASSERT_FALSE(names.empty()) << "no PNG suite at " << suite;
  TempDir dir;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string sheet = dir.File(name);
    WriteFile(sheet, ReadFile(suite + "/" + name));
    for (const Lines& flags :
         {Lines{}, Lines{"/CUTRIGHT", "/CUTUP", "/HIGH", "/LENGTH"}}) {
      ProcessResult run = RunGlyphwright(sheet, flags);
      EXPECT_FALSE(testing_util::SanitizerSpoke(run.err)) << run.err;
      std::string loading = "Loading file " + sheet + "\n";
      ASSERT_EQ(run.out.compare(0, loading.size(), loading), 0) << run.out;
      std::string rest = run.out.substr(loading.size());
      // A name with a leading x must fail with status 1 and one of the two load reports. Any other
      // file either converts or stops at a pixel of no class.
      if (name[0] == 'x') {
        EXPECT_EQ(run.exit_status, 1);
        bool reported =
            rest.rfind("Image could not be loaded: " + sheet + "\n", 0) == 0 ||
            rest.rfind(
                "Image data is damaged, pixels after the damage read "
                "black: " +
                    sheet + "\n",
                0) == 0;
        EXPECT_TRUE(reported) << run.out;
      } else if (run.exit_status == 1) {
        // A sound file fails only at a pixel of no class.
        EXPECT_NE(rest.find("wrong color "), std::string::npos) << run.out;
      } else {
        EXPECT_EQ(run.exit_status, 0) << run.out;
      }
      // Every run, failed or not, leaves an .a80 with at least its two header lines.
      EXPECT_GE(CrLfLines(ReadFile(sheet + ".a80")).size(), 2u);
    }
  }
}

}  // namespace
