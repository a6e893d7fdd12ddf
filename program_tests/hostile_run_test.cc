// Files from anywhere and file systems that refuse: both programs, run as
// processes, end every such run with their console line, exit status 1 and
// an output file holding what they wrote before the fault.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "program_tests/programs.h"
#include "testing/test_util.h"

namespace program_tests {
namespace {

using testing_util::Colour;
using testing_util::CrLfLines;
using testing_util::EncodePng;
using testing_util::FileExists;
using testing_util::IsCreationLine;
using testing_util::PngLayout;
using testing_util::ReadFile;
using testing_util::RgbPng;
using testing_util::RunningProcess;
using testing_util::RunProcess;
using testing_util::TempDir;
using testing_util::WithHeaderSize;
using testing_util::WriteFile;

struct ProgramUnderTest {
  const char* path;
  const char* extension;
  const char* header;
  const char* sheetLine;  // after "Loading file" for the 16 x 16 sheet
};

const ProgramUnderTest kPrograms[] = {
    {CellhewPath(), ".inc", ";tileset: ", nullptr},
    {GlyphwrightPath(), ".a80", ";spriteset: ", "16x16"},
};

// White: one colour a cell for the tiles, light pixels for the sprites.
std::string WhiteSheet(int width, int height) {
  return RgbPng(
      width, height,
      std::vector<Colour>(static_cast<size_t>(width) * height, 0xFFFFFF));
}

std::string OneBitGrey(int width, int height) {
  PngLayout layout;
  layout.colourType = 0;
  layout.bitDepth = 1;
  layout.width = width;
  layout.height = height;
  layout.samples.assign(static_cast<size_t>(width) * height, 1);
  return EncodePng(layout);
}

enum class Kept {
  kHeaderOnly,  // the two header lines and nothing else
  kNoFile,      // nothing at the output path
  kDirectory,   // the folder in the way is left alone
  kLink,        // the link to the full device is left alone
};

// One hostile run: what sits at the input (and output) path, and what the
// user sees after "Loading file " and the path.
struct Case {
  const char* name;
  std::function<void(const std::string& input, const std::string& output)>
      arrange;
  // "%in" and "%out" stand for the paths, "%sheet" for the program's
  // console line for the 16 x 16 white sheet, if it has one.
  std::vector<std::string> lines;
  Kept kept;
};

TEST(HostileRun, EachEndsWithItsLineAndStatusOne) {
  auto not_loaded = [](const std::string& why) {
    return "Image could not be loaded: %in (" + why + ")";
  };
  auto not_created = [](const std::string& why) {
    return "Output file could not be created: %out (" + why + ")";
  };
  const std::string kNotWritten =
      "Output file could not be written completely: %out";
  const std::string kSheetLine = "%sheet";
  const std::string claiming = WithHeaderSize(WhiteSheet(2, 2), 32767, 32767);
  ASSERT_LT(claiming.size(), 120u);
  const std::vector<Case> kCases = {
      {"a hundred bytes claiming 32767 x 32767",
       [&](const std::string& in, const std::string&) {
         WriteFile(in, claiming);
       },
       {not_loaded("header claims 32767 x 32767 pixels, more than " +
                   std::to_string(claiming.size()) + " bytes can hold")},
       Kept::kHeaderOnly},
      {"wider than 32767",
       [](const std::string& in, const std::string&) {
         WriteFile(in, OneBitGrey(32768, 1));
       },
       {not_loaded("32768 pixels wide, more than 32767")},
       Kept::kHeaderOnly},
      {"higher than 32767",
       [](const std::string& in, const std::string&) {
         WriteFile(in, OneBitGrey(1, 32768));
       },
       {not_loaded("32768 pixels high, more than 32767")},
       Kept::kHeaderOnly},
      {"a side of 2^31 - 1",
       [](const std::string& in, const std::string&) {
         WriteFile(in, WithHeaderSize(WhiteSheet(2, 2), 1, 0x7FFFFFFF));
       },
       {not_loaded("2147483647 pixels high, more than 32767")},
       Kept::kHeaderOnly},
      {"zero-length file",
       [](const std::string& in, const std::string&) { WriteFile(in, ""); },
       {not_loaded("an empty file")},
       Kept::kHeaderOnly},
      {"a folder given as the image",
       [](const std::string& in, const std::string&) {
         ASSERT_EQ(mkdir(in.c_str(), 0755), 0);
       },
       {not_loaded("a folder")},
       Kept::kHeaderOnly},
      {"a FIFO given as the image (no writer: must not hang)",
       [](const std::string& in, const std::string&) {
         ASSERT_EQ(mkfifo(in.c_str(), 0644), 0);
       },
       {not_loaded("a named pipe")},
       Kept::kHeaderOnly},
      {"a device given as the image",
       [](const std::string& in, const std::string&) {
         ASSERT_EQ(symlink("/dev/null", in.c_str()), 0);
       },
       {not_loaded("a device")},
       Kept::kHeaderOnly},
      {"a socket given as the image",
       [](const std::string& in, const std::string&) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         ASSERT_LT(in.size(), sizeof(address.sun_path));
         in.copy(address.sun_path, in.size());
         int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_GE(fd, 0);
         EXPECT_EQ(
             bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)),
             0);
         close(fd);
       },
       {not_loaded("a socket")},
       Kept::kHeaderOnly},
      {"output path is a folder",
       [](const std::string& in, const std::string& out) {
         WriteFile(in, WhiteSheet(16, 16));
         ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
       },
       {not_created("is a directory"), kSheetLine},
       Kept::kDirectory},
      {"a folder that does not exist",
       [](const std::string&, const std::string&) {},
       {not_loaded("no such file"), not_created("no such file or directory")},
       Kept::kNoFile},
      {"output on a full disk",
       [](const std::string& in, const std::string& out) {
         WriteFile(in, WhiteSheet(16, 16));
         ASSERT_EQ(symlink("/dev/full", out.c_str()), 0);
       },
       {kSheetLine, kNotWritten},
       Kept::kLink},
  };
  for (const ProgramUnderTest& program : kPrograms) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(program.path) + ": " + c.name);
      TempDir dir;
      std::string input = c.kept == Kept::kNoFile
                              ? dir.File("no/such/folder/sheet.png")
                              : dir.File("sheet.png");
      std::string output = input + program.extension;
      c.arrange(input, output);
      testing_util::ProcessResult run = RunProcess(program.path, {input});
      std::string expected = "Loading file " + input + "\n";
      for (std::string line : c.lines) {
        if (line == kSheetLine) {
          if (program.sheetLine == nullptr) continue;
          line = program.sheetLine;
        }
        size_t at = line.find("%in");
        if (at != std::string::npos) line.replace(at, 3, input);
        at = line.find("%out");
        if (at != std::string::npos) line.replace(at, 4, output);
        expected += line + "\n";
      }
      EXPECT_EQ(run.out, expected);
      EXPECT_EQ(run.exitStatus, 1);
      struct stat st;
      switch (c.kept) {
        case Kept::kHeaderOnly: {
          std::vector<std::string> lines = CrLfLines(ReadFile(output));
          ASSERT_EQ(lines.size(), 2u);
          EXPECT_EQ(lines[0], std::string(program.header) + "sheet");
          EXPECT_TRUE(IsCreationLine(lines[1])) << lines[1];
          break;
        }
        case Kept::kNoFile:
          EXPECT_FALSE(FileExists(dir.File("no")));
          break;
        case Kept::kDirectory:
          ASSERT_EQ(lstat(output.c_str(), &st), 0);
          EXPECT_TRUE(S_ISDIR(st.st_mode));
          break;
        case Kept::kLink:
          ASSERT_EQ(lstat(output.c_str(), &st), 0);
          EXPECT_TRUE(S_ISLNK(st.st_mode));
          break;
      }
    }
  }
}

// The file system stops taking bytes part way (the file size limit): the
// run says so, ends with 1, and the file keeps every byte it was given, a
// prefix of the complete output.
TEST(HostileRun, WriteRefusedMidwayKeepsWhatWasWritten) {
  constexpr long long kLimit = 10000;
  for (const ProgramUnderTest& program : kPrograms) {
    SCOPED_TRACE(program.path);
    TempDir dir;
    std::string input = dir.File("big.png");
    std::string output = input + program.extension;
    WriteFile(input, WhiteSheet(256, 256));
    ASSERT_EQ(RunProcess(program.path, {input}).exitStatus, 0);
    std::string complete = ReadFile(output);
    ASSERT_GT(complete.size(), 3 * static_cast<size_t>(kLimit));

    RunningProcess run(program.path, {input}, "", kLimit);
    ASSERT_TRUE(run.started());
    run.CloseInput();
    EXPECT_EQ(run.Wait(), 1);
    std::string console = run.out();
    // The sprite converter's size line comes between the two.
    EXPECT_EQ(console.substr(0, console.find('\n') + 1),
              "Loading file " + input + "\n");
    std::string refused =
        "Output file could not be written completely: " + output + "\n";
    ASSERT_GE(console.size(), refused.size());
    EXPECT_EQ(console.substr(console.size() - refused.size()), refused);

    std::string kept = ReadFile(output);
    ASSERT_EQ(kept.size(), static_cast<size_t>(kLimit));
    // The two runs differ in their creation line only, whose length is fixed.
    size_t body = kept.find("\r\n", kept.find("\r\n") + 2) + 2;
    EXPECT_EQ(CrLfLines(kept)[0], CrLfLines(complete)[0]);
    EXPECT_EQ(kept.substr(body), complete.substr(body, kept.size() - body));
  }
}

}  // namespace
}  // namespace program_tests
