// cellhew on every file of the PNG conformance suite: no crash and no
// sanitizer report on any of them; a corrupt file (name starting with x)
// ends with status 1 and the console line of its failure; every other file
// loads whole; an interlaced file converts exactly like its plain twin.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/image_loader.h"
#include "common/platform.h"
#include "program_tests/programs.h"
#include "testing/png_suite.h"
#include "testing/test_util.h"

namespace program_tests {
namespace {

using testing_util::BodyLines;
using testing_util::PngSuiteFile;
using testing_util::ReadFile;
using testing_util::RunProcess;
using testing_util::SanitizerSpoke;
using testing_util::TempDir;

struct Conversion {
  int exitStatus;
  std::vector<std::string> console;  // the lines after "Loading file"
  std::string err;
  std::vector<std::string> body;
};

// Converts a copy of the suite's file, so that the output lands in dir.
Conversion Convert(const TempDir& dir, const PngSuiteFile& file) {
  const std::string& name = file.name;
  std::string sheet = dir.File(name);
  testing_util::WriteFile(sheet, ReadFile(file.path));
  testing_util::ProcessResult run = RunProcess(CellhewPath(), {sheet}, "\n");
  Conversion conversion{
      run.exitStatus, {}, run.err, BodyLines(ReadFile(sheet + ".inc"))};
  size_t start = 0;
  while (start < run.out.size()) {
    size_t end = run.out.find('\n', start);
    if (end == std::string::npos) end = run.out.size();
    conversion.console.push_back(run.out.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_FALSE(conversion.console.empty()) << name;
  if (!conversion.console.empty()) {
    EXPECT_EQ(conversion.console[0], "Loading file " + sheet);
    conversion.console.erase(conversion.console.begin());
  }
  return conversion;
}

class PngSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = testing_util::FindPngSuite(&files_);
    if (!why.empty()) FAIL() << why;
    for (const PngSuiteFile& file : files_) by_name_[file.name] = file;
  }
  std::vector<PngSuiteFile> files_;
  std::map<std::string, PngSuiteFile> by_name_;
};

TEST_F(PngSuite, EveryFileEndsWithItsStatusAndLines) {
  // The corrupt files that are not loaded, each with its reason; the one
  // left, xcsn0g01.png (a wrong image data checksum), is damaged after a
  // good header.
  const std::map<std::string, std::string> kNotLoaded = {
      {"xc1n0g08.png", "Invalid IHDR data"},   // colour type 1
      {"xc9n2c08.png", "Invalid IHDR data"},   // colour type 9
      {"xcrn0g04.png", "not a PNG file"},      // signature with CR added
      {"xd0n2c08.png", "Invalid IHDR data"},   // bit depth 0
      {"xd3n2c08.png", "Invalid IHDR data"},   // bit depth 3
      {"xd9n2c08.png", "Invalid IHDR data"},   // bit depth 99
      {"xdtn0g01.png", "IEND: out of place"},  // no image data
      {"xhdn0g08.png", "IHDR: CRC error"},
      {"xlfn0g04.png", "not a PNG file"},  // signature with LF added
      {"xs1n0g01.png", "not a PNG file"},
      {"xs2n0g01.png", "not a PNG file"},
      {"xs4n0g01.png", "not a PNG file"},
      {"xs7n0g01.png", "not a PNG file"},
  };
  TempDir dir;
  for (const PngSuiteFile& file : files_) {
    const std::string& name = file.name;
    SCOPED_TRACE(name);
    Conversion run = Convert(dir, file);
    EXPECT_FALSE(SanitizerSpoke(run.err)) << run.err;
    if (name[0] == 'x') {
      ASSERT_EQ(run.exitStatus, 1);
      ASSERT_FALSE(run.console.empty());
      auto reason = kNotLoaded.find(name);
      EXPECT_EQ(run.console[0],
                reason != kNotLoaded.end()
                    ? "Image could not be loaded: " + dir.File(name) + " (" +
                          reason->second + ")"
                    : "Image data is damaged, pixels after the damage read "
                      "black: " +
                          dir.File(name));
    } else if (run.exitStatus == 1) {
      // A sound file fails only for a cell of more than two colours.
      ASSERT_FALSE(run.console.empty());
      EXPECT_EQ(
          run.console[0].rfind("Detected more then 2 colors per char at: ", 0),
          0u)
          << run.console[0];
      EXPECT_TRUE(run.body.empty());
    } else {
      EXPECT_EQ(run.exitStatus, 0);
      EXPECT_TRUE(run.console.empty());
    }
  }
}

TEST_F(PngSuite, InterlacedFilesConvertLikeTheirPlainTwins) {
  TempDir dir;
  int twins = 0;
  for (const PngSuiteFile& file : files_) {
    const std::string& name = file.name;
    if (name.rfind("basi", 0) != 0) continue;
    std::string twin = "basn" + name.substr(4);
    SCOPED_TRACE(name + " and " + twin);
    ASSERT_EQ(by_name_.count(twin), 1u);
    Conversion interlaced = Convert(dir, file);
    Conversion plain = Convert(dir, by_name_[twin]);
    EXPECT_EQ(interlaced.exitStatus, plain.exitStatus);
    EXPECT_EQ(interlaced.console, plain.console);
    EXPECT_EQ(interlaced.body, plain.body);
    // Most twins stop at a cell of many colours, so compare every pixel too.
    common::Image a, b;
    ASSERT_EQ(common::LoadImage(common::SystemWorld(), dir.File(name), &a),
              common::Status::kOk);
    ASSERT_EQ(common::LoadImage(common::SystemWorld(), dir.File(twin), &b),
              common::Status::kOk);
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        ASSERT_EQ(a.PixelColour(x, y), b.PixelColour(x, y)) << x << "," << y;
      }
    }
    ++twins;
  }
  EXPECT_EQ(twins, 15);
}

}  // namespace
}  // namespace program_tests
