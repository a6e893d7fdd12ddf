// The run sequence with a recording converter, in a world held in memory:
// set name and output path, flags and wrong parameters, the console lines of
// each failure and the exit status that goes with it, and what reaches the
// output file.
#include "common/run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "testing/memory_world.h"
#include "testing/test_util.h"

namespace common {
namespace {

using testing_util::MemoryRun;
using testing_util::MemoryWorld;

TEST(SetNameFor, Cases) {
  const struct {
    const char* path;
    const char* setName;
  } kCases[] = {
      {"tiles.png", "tiles"},
      {"C:\\gfx\\hero.sprites.png", "hero.sprites"},
      {"gfx/hero.png", "hero"},  // "/" separates as well
      {"/home/me/gfx\\hero.png", "hero"},
      {"pic.jpeg", "pic."},  // four characters go, whatever they are
      {"x.png\\y", "x.p"},
      {"sheet\\.png", ""},
      {"a.pn", ""},
      {".png", ""},
      {"abc", ""},
      {"", ""},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(SetNameFor(c.path), c.setName) << c.path;
}

// What the converter saw of the run, and what it answers.
struct Recorded {
  bool called = false;
  std::string inputPath, setName, outputPath;
  RunOptions options;
  int width = -1, height = -1;
  Status answer = Status::kOk;
};
Recorded recorded;

Status RecordingConverter(RunContext& context) {
  recorded.called = true;
  recorded.inputPath = context.inputPath;
  recorded.setName = context.setName;
  recorded.outputPath = context.outputPath;
  recorded.options = context.options;
  recorded.width = context.image.width();
  recorded.height = context.image.height();
  if (context.image.width() > 0) {
    context.output->WriteLine("body of " +
                              std::to_string(context.image.width()));
  }
  // An error report is followed by the wait for Enter, as in every
  // converter.
  if (recorded.answer != Status::kOk) {
    context.console->Line("stopped");
    context.console->WaitForEnter();
  }
  return recorded.answer;
}

const Program kProgram = {".inc", ";tileset: ", {}, RecordingConverter};

const std::string kHeader =
    ";tileset: hero\r\n;auto created 2024/02/29 23:59:58\r\n";

class RunSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    recorded = Recorded();
    world_.AddFile("hero.png", testing_util::RgbPng(
                                   3, 2, std::vector<Colour>(6, 0x123456)));
  }

  // Runs with the parameters; the console's input holds two lines, so that
  // a test can see that exactly one was read.
  MemoryRun Run(const std::vector<std::string>& parameters,
                DropFront drop_front = nullptr) {
    return RunInMemory(kProgram, parameters, &world_, "first\nsecond\n",
                       drop_front);
  }

  MemoryWorld world_;
};

TEST_F(RunSequence, ConvertsWithFlagsAfterThePath) {
  MemoryRun run = Run({"hero.png", "/high", "/CutRight", "/HIGH"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.console, "Loading file hero.png\n");
  ASSERT_TRUE(recorded.called);
  EXPECT_EQ(recorded.inputPath, "hero.png");
  EXPECT_EQ(recorded.setName, "hero");
  EXPECT_EQ(recorded.outputPath, "hero.png.inc");
  EXPECT_EQ(recorded.width, 3);
  EXPECT_EQ(recorded.height, 2);
  EXPECT_TRUE(recorded.options.high && recorded.options.cutRight);
  EXPECT_FALSE(recorded.options.length || recorded.options.cutUp ||
               recorded.options.andOr);
  EXPECT_EQ(*world_.File("hero.png.inc"), kHeader + "body of 3\r\n");
  EXPECT_EQ(run.unreadInput, "first\nsecond\n");  // no wait for Enter
}

// Date and time each come from their own reading of the clock, the date's
// first, every field two digits but the year.
TEST_F(RunSequence, CreationLineOfTheClock) {
  world_.now = {987, 1, 2, 3, 4, 5};
  Run({"hero.png"});
  EXPECT_EQ(testing_util::CrLfLines(*world_.File("hero.png.inc"))[1],
            ";auto created 0987/01/02 03:04:05");
}

TEST_F(RunSequence, WrongParameterStopsBeforeAnyOutput) {
  const struct {
    std::vector<std::string> parameters;
    const char* reported;
  } kCases[] = {
      {{"hero.png", "/HIGH", "/height"}, "/height"},
      {{"hero.png", "/Cut-Up", "/alsowrong"}, "/Cut-Up"},  // the first only
      {{"hero.png", "HIGH"}, "HIGH"},
      {{"hero.png", ""}, ""},
      {{"hero.png", " /HIGH"}, " /HIGH"},
      {{"/HIGH", "hero.png"}, "hero.png"},  // a flag first is the path
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reported);
    recorded = Recorded();
    MemoryRun run = Run(c.parameters);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.console,
              std::string("Wrong parameter: ") + c.reported + "\n");
    EXPECT_FALSE(recorded.called);
    EXPECT_EQ(world_.Paths(), std::vector<std::string>{"hero.png"});
    EXPECT_EQ(run.unreadInput, "second\n");  // one line read for Enter
  }
}

TEST_F(RunSequence, ImageThatCannotBeLoaded) {
  MemoryRun run = Run({"missing.png"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console,
            "Loading file missing.png\nImage could not be loaded: "
            "missing.png (no such file)\n");
  ASSERT_TRUE(recorded.called);
  EXPECT_EQ(recorded.width, 0);
  EXPECT_EQ(recorded.height, 0);
  EXPECT_EQ(*world_.File("missing.png.inc"),
            ";tileset: missing\r\n;auto created 2024/02/29 23:59:58\r\n");
}

// The reason at the end of the line, for every way a load can fail before
// the image data: the file refused by the world, or bytes the decoder
// refuses.
TEST_F(RunSequence, ImageThatCannotBeLoadedSaysWhy) {
  const std::string png = *world_.File("hero.png");
  std::string bad_header_checksum = png;
  bad_header_checksum[30] ^= 1;
  testing_util::PngLayout palette;
  palette.colourType = 3;
  palette.bitDepth = 8;
  palette.width = 2;
  palette.height = 1;
  palette.palette = {0x000000, 0xFFFFFF};
  palette.samples = {0, 1};
  std::string bad_palette = testing_util::EncodePng(palette);
  bad_palette[33 + 8] ^= 1;  // the palette's first byte, after the header
  testing_util::PngLayout wide;
  wide.colourType = 0;
  wide.bitDepth = 1;
  wide.width = 32768;
  wide.height = 1;
  wide.samples.assign(32768, 1);
  testing_util::PngLayout high = wide;
  high.width = 1;
  high.height = 32768;
  const std::string absurd = testing_util::WithHeaderSize(png, 32767, 32767);

  const struct {
    const char* name;
    int readError;      // the world's answer; 0 for a file of the bytes
    std::string bytes;  // the file's content
    std::string reason;
  } kCases[] = {
      {"missing", ENOENT, "", "no such file"},
      {"not readable", EACCES, "", "no permission"},
      {"not permitted", EPERM, "", "no permission"},
      {"a folder", EISDIR, "", "a folder"},
      {"a FIFO", ESPIPE, "", "a named pipe"},
      {"a device", ENODEV, "", "a device"},
      {"a socket", ENXIO, "", "a socket"},
      {"no memory for the file", ENOMEM, "", "not enough memory"},
      {"shrank while read", EIO, "", "read cut short"},
      // Any other error in the system's own words.
      {"name too long", ENAMETOOLONG, "", "file name too long"},
      {"symbolic link loop", ELOOP, "", "too many levels of symbolic links"},
      {"empty", 0, "", "an empty file"},
      {"text", 0, "GIF89a, or anything but a PNG\n", "not a PNG file"},
      {"shorter than the signature", 0, png.substr(0, 7), "not a PNG file"},
      {"cut in the header", 0, png.substr(0, 20), "file cut short"},
      {"cut before the image data", 0, png.substr(0, 33), "file cut short"},
      // libpng's words for a broken header or early chunk.
      {"bad header checksum", 0, bad_header_checksum, "IHDR: CRC error"},
      {"zero width", 0, testing_util::WithHeaderSize(png, 0, 2),
       "Invalid IHDR data"},
      {"bad palette checksum", 0, bad_palette, "PLTE: CRC error"},
      {"wider than 32767", 0, testing_util::EncodePng(wide),
       "32768 pixels wide, more than 32767"},
      {"higher than 32767", 0, testing_util::EncodePng(high),
       "32768 pixels high, more than 32767"},
      {"both sides", 0, testing_util::WithHeaderSize(png, 40000, 50000),
       "40000 x 50000 pixels, both sides more than 32767"},
      {"beyond 31 bits", 0, testing_util::WithHeaderSize(png, 3, 0x7FFFFFFF),
       "2147483647 pixels high, more than 32767"},
      {"absurd header", 0, absurd,
       "header claims 32767 x 32767 pixels, more than " +
           std::to_string(absurd.size()) + " bytes can hold"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryWorld world;
    if (c.readError != 0) {
      world.RefuseRead("sheet.png", c.readError);
    } else {
      world.AddFile("sheet.png", c.bytes);
    }
    MemoryRun run = RunInMemory(kProgram, {"sheet.png"}, &world);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.console,
              "Loading file sheet.png\nImage could not be loaded: "
              "sheet.png (" +
                  c.reason + ")\n");
  }
}

TEST_F(RunSequence, DamagedImageIsConvertedAndReported) {
  std::vector<Colour> noise;
  for (int i = 0; i < 64 * 64; ++i) noise.push_back(i * 2654435761u & 0xFFFFFF);
  std::string png = testing_util::RgbPng(64, 64, noise);
  world_.AddFile("cut.png", png.substr(0, png.size() / 2));
  MemoryRun run = Run({"cut.png"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console,
            "Loading file cut.png\nImage data is damaged, pixels after the "
            "damage read black: cut.png\n");
  EXPECT_EQ(recorded.width, 64);
  EXPECT_EQ(recorded.height, 64);
  EXPECT_EQ(testing_util::CrLfLines(*world_.File("cut.png.inc")).back(),
            "body of 64");
}

TEST_F(RunSequence, OutputThatCannotBeCreated) {
  world_.RefuseCreate("hero.png.inc");
  MemoryRun run = Run({"hero.png"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console,
            "Loading file hero.png\nOutput file could not be created: "
            "hero.png.inc (permission denied)\n");
  EXPECT_TRUE(recorded.called);  // the run goes on to its end
  EXPECT_EQ(world_.File("hero.png.inc"), nullptr);

  // Both failures of one run, each with its line.
  world_.RefuseCreate("missing.png.inc", ENOENT);
  run = Run({"missing.png"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console,
            "Loading file missing.png\nImage could not be loaded: "
            "missing.png (no such file)\nOutput file could not be created: "
            "missing.png.inc (no such file or directory)\n");

  // The system's words for whatever error the creation met.
  const struct {
    int error;
    const char* reason;
  } kCases[] = {
      {EISDIR, "is a directory"},
      {EROFS, "read-only file system"},
      {ENOSPC, "no space left on device"},
      {EDQUOT, "disk quota exceeded"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reason);
    world_.RefuseCreate("hero.png.inc", c.error);
    EXPECT_EQ(Run({"hero.png"}).console,
              "Loading file hero.png\nOutput file could not be created: "
              "hero.png.inc (" +
                  std::string(c.reason) + ")\n");
  }
}

// The disk fills up part way: the run says so, and the file keeps the bytes
// it took.
TEST_F(RunSequence, RefusedWriteIsReported) {
  world_.LimitWrites(kHeader.size() + 4);
  MemoryRun run = Run({"hero.png"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console,
            "Loading file hero.png\nOutput file could not be written "
            "completely: hero.png.inc\n");
  EXPECT_EQ(*world_.File("hero.png.inc"), kHeader + "body");
}

TEST_F(RunSequence, ConverterStopKeepsTheLinesWrittenBefore) {
  recorded.answer = Status::kColourError;
  MemoryRun run = Run({"hero.png"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console, "Loading file hero.png\nstopped\n");
  EXPECT_EQ(*world_.File("hero.png.inc"), kHeader + "body of 3\r\n");
}

// A failure of the conversion comes first, the refused write after it.
TEST_F(RunSequence, ConverterStopAndRefusedWriteBothReported) {
  recorded.answer = Status::kWrongColour;
  world_.LimitWrites(kHeader.size());
  MemoryRun run = Run({"hero.png"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console,
            "Loading file hero.png\nstopped\nOutput file could not be written "
            "completely: hero.png.inc\n");
}

// An empty input path: the set name is empty and the output file is the
// extension alone, in the current folder.
TEST_F(RunSequence, EmptyInputPath) {
  MemoryRun run = Run({""});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console,
            "Loading file \nImage could not be loaded:  (no such file)\n");
  EXPECT_EQ(*world_.File(".inc"),
            ";tileset: \r\n;auto created 2024/02/29 23:59:58\r\n");
}

// Drop fronts that end each way the window can end.
Status Dropped(const DropPage&, Console&, std::string* input_path,
               RunOptions* options) {
  *input_path = "hero.png";
  options->andOr = true;
  return Status::kOk;
}
Status Closed(const DropPage&, Console&, std::string*, RunOptions*) {
  return Status::kWindowClosed;
}
Status Failed(const DropPage&, Console& console, std::string*, RunOptions*) {
  console.Line("no window");
  return Status::kWindowFailed;
}

Status DroppedMissing(const DropPage&, Console&, std::string* input_path,
                      RunOptions*) {
  *input_path = "missing.png";
  return Status::kOk;
}

// Where the console goes away with the program, and after a drop, a failed
// run waits for Enter after its last line, once; from a shell only the
// errors that always wait do.
TEST(RunSequenceConsole, FailureWaitsWhereTheConsoleClosesWithTheRun) {
  constexpr Status kOk = Status::kOk;
  constexpr Status kStop = Status::kColourError;  // reported, then a wait
  const struct {
    const char* name;
    std::vector<std::string> parameters;
    DropFront dropFront;
    bool closesWithRun;
    Status answer;  // the converter's
    bool diskFull;
    int waits;
  } kCases[] = {
      {"no image", {"missing.png"}, nullptr, true, kOk, false, 1},
      {"from a shell", {"missing.png"}, nullptr, false, kOk, false, 0},
      {"disk full", {"hero.png"}, nullptr, true, kOk, true, 1},
      {"converted", {"hero.png"}, nullptr, true, kOk, false, 0},
      {"wrong parameter", {"hero.png", "/WIDE"}, nullptr, true, kOk, false, 1},
      {"converter's error", {"hero.png"}, nullptr, true, kStop, false, 1},
      {"and the disk full", {"hero.png"}, nullptr, true, kStop, true, 2},
      {"both, from a shell", {"hero.png"}, nullptr, false, kStop, true, 1},
      {"dropped, no image", {}, DroppedMissing, false, kOk, false, 1},
      {"no window", {}, Failed, false, kOk, false, 0},
      {"no window, from the desktop", {}, Failed, true, kOk, false, 1},
      {"dropped, converted", {}, Dropped, false, kOk, false, 0},
      {"window closed", {}, Closed, false, kOk, false, 0},
  };
  const std::string input = "1\n2\n3\n";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    recorded = Recorded();
    recorded.answer = c.answer;
    MemoryWorld world;
    world.AddFile("hero.png",
                  testing_util::RgbPng(3, 2, std::vector<Colour>(6, 0x123456)));
    if (c.diskFull) world.LimitWrites(0);
    MemoryRun run = RunInMemory(kProgram, c.parameters, &world, input,
                                c.dropFront, c.closesWithRun);
    EXPECT_EQ(run.unreadInput, input.substr(2 * c.waits)) << run.console;
  }
}

TEST_F(RunSequence, DropMode) {
  MemoryRun run = Run({}, Closed);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.console, "");
  EXPECT_FALSE(recorded.called);

  run = Run({}, Failed);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.console, "no window\n");
  EXPECT_FALSE(recorded.called);
  EXPECT_EQ(world_.Paths(), std::vector<std::string>{"hero.png"});

  run = Run({}, Dropped);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.console, "Loading file hero.png\n");
  EXPECT_EQ(recorded.setName, "hero");
  EXPECT_TRUE(recorded.options.andOr);
  EXPECT_EQ(*world_.File("hero.png.inc"), kHeader + "body of 3\r\n");
}

}  // namespace
}  // namespace common
