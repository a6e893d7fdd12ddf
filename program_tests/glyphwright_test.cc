// The sprite converter end to end: the built glyphwright on PNG sheets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "program_tests/programs.h"
#include "sprites/test_sheets.h"
#include "testing/png_suite.h"
#include "testing/test_util.h"

namespace program_tests {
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

// The PNG is as wide as the first row's length and as high as the number of rows, with pixels from
// SheetPixels. The rows must not be empty, since rows[0] is read.
std::string WriteSheet(const TempDir& dir, const std::string& name,
                       const Lines& rows) {
  std::string path = dir.File(name);
  WriteFile(path, RgbPng(static_cast<int>(rows[0].size()),
                         static_cast<int>(rows.size()),
                         sprites_test::SheetPixels(rows)));
  return path;
}

// The sheet path is the first argument and the flags follow in the given order; input is fed to
// the program's standard input.
ProcessResult RunGlyphwright(const std::string& sheet, const Lines& flags,
                             const std::string& input = "") {
  Lines args = {sheet};
  args.insert(args.end(), flags.begin(), flags.end());
  return RunProcess(GlyphwrightPath(), args, input);
}

// The worked example's body with /CUTRIGHT /CUTUP /HIGH /LENGTH.
const Lines& TrimmedDemoBody() {
  // Compared with the plain run, demo_000 loses its leading all-zero row and keeps two of its four
  // bytes per row: #3E,#60,#00,#00 becomes #3E,#60. demo_001 keeps its rows and only gains its two
  // count lines.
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
  // Fewer than two lines records a failure and returns an empty body, which an empty-body
  // expectation would otherwise accept.
  Lines lines = CrLfLines(ReadFile(output_path));
  if (lines.size() < 2) {
    ADD_FAILURE() << "no header in " << output_path;
    return {};
  }
  EXPECT_EQ(lines[0], ";spriteset: " + set_name);
  EXPECT_TRUE(IsCreationLine(lines[1])) << lines[1];
  // Everything after the two header lines; empty when the program wrote only the header.
  return Lines(lines.begin() + 2, lines.end());
}

TEST(Glyphwright, WorkedExample) {
  struct Case {
    Lines flags;
    std::string console;
    Lines body;
  };
  // All cases run on the same sheet, and each run overwrites sheet + ".a80", so each body is read
  // before the next run.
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
  TempDir dir;
  std::string sheet = WriteSheet(dir, "demo.png", sprites_test::DemoRows());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.flags));
    ProcessResult run = RunGlyphwright(sheet, c.flags);
    EXPECT_EQ(run.exitStatus, 0);
    // The console shows the loading line and then one size line for each sprite, in sheet order.
    EXPECT_EQ(run.out, "Loading file " + sheet + "\n" + c.console);
    EXPECT_EQ(CheckedBody(sheet + ".a80", "demo"), c.body);
  }
}

// Neither letter case, order nor a repeated flag (/HIGH then /high in the second list) changes the
// result; each list gives the trimmed body.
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
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(CheckedBody(sheet + ".a80", "demo"), TrimmedDemoBody());
  }
}

TEST(Glyphwright, WrongParameterCreatesNoFile) {
  struct Case {
    Lines flags;
    std::string shown;
  };
  // The shown text is the first flag not recognised. In the last case /HIGH is accepted and
  // /AndOrs is reported, not /bogus. An empty argument and a leading space are rejected too.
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
    // A bad parameter exits 2, unlike load and colour failures, which exit 1, and leaves no ".a80"
    // at all.
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "Wrong parameter: " + c.shown + "\n");
    EXPECT_FALSE(FileExists(sheet + ".a80"));
  }
}

TEST(Glyphwright, WrongColourInTheThirdSprite) {
  TempDir dir;
  // The sheet is 8 by 8. Its only 'Y' is at x 3, y 5, the position the console reports for the
  // wrong colour.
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
  EXPECT_EQ(run.exitStatus, 1);
  // Three size lines appear before the failure, so the fault is found while the third sprite is
  // read.
  EXPECT_EQ(run.out, "Loading file " + sheet +
                         "\n1x8\n1x8\n2x8\nwrong color FFFF at 3,5\n");
  // The file keeps the two sprites finished before the fault, and also a third whose rows stop
  // short of the bad pixel.
  EXPECT_EQ(CheckedBody(sheet + ".a80", "stop"),
            (Lines{"stop_000", "\tdb\t1\t;len", "\tdb\t#01,#80", "stop_001",
                   "\tdb\t1\t;len", "\tdb\t#01,#00", "stop_002",
                   "\tdb\t1\t;len", "\tdb\t#04,#20"}));
}

TEST(Glyphwright, ImageThatCannotBeLoaded) {
  TempDir dir;
  std::string not_png = dir.File("notes.png");
  WriteFile(not_png, "just text\n");
  // Two load failures: text under a .png name, and a path with no file.
  const struct {
    std::string path;
    const char* reason;
  } kCases[] = {{not_png, "not a PNG file"},
                {dir.File("missing.png"), "no such file"}};
  for (const auto& c : kCases) {
    const std::string& path = c.path;
    SCOPED_TRACE(path);
    ProcessResult run = RunGlyphwright(path, {"/CUTUP"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "Loading file " + path +
                           "\nImage could not be loaded: " + path + " (" +
                           c.reason + ")\n");
    // Both still leave an output named after the stem without ".png", holding the header and no
    // body.
    EXPECT_TRUE(
        CheckedBody(path + ".a80", path == not_png ? "notes" : "missing")
            .empty());
  }
}

// The bytes the db lines stand for: "#" hexadecimal and plain decimal
// values, up to a comment.
std::string DbBytes(const Lines& body) {
  // Lines not starting with "\tdb\t", such as labels, give no bytes. For example "\tdb\t#3E,#60"
  // gives 0x3E, 0x60 and "\tdb\t2\t;high" gives 2.
  std::string bytes;
  for (const std::string& line : body) {
    if (line.rfind("\tdb\t", 0) != 0) continue;
    // Without a ';', find returns npos and npos - 4 still exceeds the line, so substr takes the
    // rest of the line.
    std::string values = line.substr(4, line.find(';') - 4);
    size_t start = 0;
    while (start < values.size()) {
      size_t end = values.find(',', start);
      if (end == std::string::npos) end = values.size();
      std::string v = values.substr(start, end - start);
      // strtol stops at the first character it cannot read, so "2\t" reads as 2.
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
  ASSERT_EQ(run.exitStatus, 0);
  Lines body = CheckedBody(sheet + ".a80", "ship");
  std::string expected = DbBytes(body);
  // 2 + 12 + 2 + 4 = 20 bytes is fixed here, so a body that parsed short cannot pass just by
  // matching an equally short binary.
  ASSERT_EQ(expected.size(), 2u + 2 * 3 * 2 + 2 + 2 * 2);
  std::string binary = dir.File("ship.bin");
  // A missing assembler fails the test with its path rather than skipping it.
  ASSERT_TRUE(FileExists(PASMO_PATH))
      << "the assembler pasmo is not installed (" << PASMO_PATH << ")";
  ProcessResult assembled =
      RunProcess(PASMO_PATH, {"--bin", sheet + ".a80", binary});
  ASSERT_EQ(assembled.exitStatus, 0) << assembled.out << assembled.err;
  // The assembled binary must equal the db bytes in order, with nothing added or lost.
  EXPECT_EQ(ReadFile(binary), expected);
}

TEST(Glyphwright, LabelsOfASheetNameWithASpaceAndAHyphenAssemble) {
  ASSERT_TRUE(FileExists(PASMO_PATH))
      << "the assembler pasmo is not installed (" << PASMO_PATH << ")";
  TempDir dir;
  // The space and the hyphen in the name both become underscores in the labels, as the checks
  // below show.
  std::string sheet =
      WriteSheet(dir, "my hero-2.png", sprites_test::DemoRows());
  ProcessResult run = RunGlyphwright(sheet, {});
  ASSERT_EQ(run.exitStatus, 0) << run.out;
  Lines body = CheckedBody(sheet + ".a80", "my hero-2");
  // Seven lines: two labels and five rows, the same shape as the plain worked example.
  ASSERT_EQ(body.size(), 7u);
  EXPECT_EQ(body[0], "my_hero_2_000");
  EXPECT_EQ(body[4], "my_hero_2_001");
  // The labels name where the sprites start: a table of their addresses
  // follows the sprites; the second starts three rows of four bytes in.
  WriteFile(dir.File("game.asm"),
            "\torg 0\n\tinclude \"my hero-2.png.a80\"\n"
            "\tdw my_hero_2_000, my_hero_2_001\n\tend\n");
  // Runs in the temporary folder, so the relative include finds the ".a80" file.
  ProcessResult assembled =
      RunProcess(PASMO_PATH, {"game.asm", "game.bin"}, "", dir.path());
  ASSERT_EQ(assembled.exitStatus, 0) << assembled.out << assembled.err;
  std::string expected = DbBytes(body);
  // With org 0, demo_000 is at 0 and demo_001 at 12 (0x0C). dw stores each address low byte first,
  // giving 00 00 0C 00.
  expected += std::string("\x00\x00\x0C\x00", 4);
  EXPECT_EQ(ReadFile(dir.File("game.bin")), expected);
}

TEST(Glyphwright, PngSuiteRunsWithoutACrash) {
  std::vector<testing_util::PngSuiteFile> files;
  // An empty string means the files were found; otherwise it holds the reason, which fails the
  // test.
  const std::string why = testing_util::FindPngSuite(&files);
  if (!why.empty()) FAIL() << why;
  TempDir dir;
  for (const testing_util::PngSuiteFile& file : files) {
    const std::string& name = file.name;
    SCOPED_TRACE(name);
    std::string sheet = dir.File(name);
    // Each suite file is copied, so its ".a80" is written in the temporary folder.
    WriteFile(sheet, ReadFile(file.path));
    for (const Lines& flags :
         {Lines{}, Lines{"/CUTRIGHT", "/CUTUP", "/HIGH", "/LENGTH"}}) {
      ProcessResult run = RunGlyphwright(sheet, flags);
      EXPECT_FALSE(testing_util::SanitizerSpoke(run.err)) << run.err;
      std::string loading = "Loading file " + sheet + "\n";
      ASSERT_EQ(run.out.compare(0, loading.size(), loading), 0) << run.out;
      std::string rest = run.out.substr(loading.size());
      // Suite names starting with 'x' are the broken files, which must be reported on the line
      // after loading.
      if (name[0] == 'x') {
        EXPECT_EQ(run.exitStatus, 1);
        // cellhew's PNG suite test holds each file's reason; here the line
        // has one, in parentheses at its end.
        const std::string not_loaded =
            "Image could not be loaded: " + sheet + " (";
        const size_t end = rest.find('\n');
        // Either a load failure whose parentheses hold at least one character (end >
        // not_loaded.size() + 1 with ')' before the newline), or the damaged-data line naming the
        // sheet.
        bool reported =
            (rest.rfind(not_loaded, 0) == 0 && end != std::string::npos &&
             end > not_loaded.size() + 1 && rest[end - 1] == ')') ||
            rest.rfind(
                "Image data is damaged, pixels after the damage read "
                "black: " +
                    sheet + "\n",
                0) == 0;
        EXPECT_TRUE(reported) << run.out;
      } else if (run.exitStatus == 1) {
        // A sound file fails only at a pixel of no class.
        EXPECT_NE(rest.find("wrong color "), std::string::npos) << run.out;
      } else {
        EXPECT_EQ(run.exitStatus, 0) << run.out;
      }
      // Every run, failed or not, leaves at least the two header lines.
      EXPECT_GE(CrLfLines(ReadFile(sheet + ".a80")).size(), 2u);
    }
  }
}

}  // namespace
}  // namespace program_tests
