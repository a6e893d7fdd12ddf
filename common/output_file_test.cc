// The output file: CR LF after every line, lines of any length whole and in
// order, an old file emptied, creation or writes the file system refuses,
// and a stop signal that arrives while lines are handed over.
#include "common/output_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/platform.h"
#include "testing/memory_world.h"
#include "testing/test_util.h"

namespace common {
namespace {

using testing_util::ReadFile;
using testing_util::TempDir;

TEST(OutputFile, LinesEndInCrLfEmptyLineIncluded) {
  TempDir dir;
  std::string path = dir.File("out.inc");
  testing_util::MemoryWorld memory;
  {
    OutputFile file(SystemWorld());
    ASSERT_EQ(file.Create(path), Status::kOk);
    OutputFile held(memory.world());
    ASSERT_EQ(held.Create("out.inc"), Status::kOk);
    for (OutputFile* out : {&file, &held}) {
      out->WriteLine(";first");
      out->WriteLine("");
      out->WriteLine("\tdb\t#00");
    }
    EXPECT_EQ(file.Close(), Status::kOk);
    EXPECT_EQ(held.Close(), Status::kOk);
  }
  EXPECT_EQ(ReadFile(path), ";first\r\n\r\n\tdb\t#00\r\n");
  EXPECT_EQ(*memory.File("out.inc"), ";first\r\n\r\n\tdb\t#00\r\n");
}

// Lengths around the buffer's size, mixed with short lines, so that every
// path of the writer (copy, flush then copy, flush then write straight) is
// taken.
TEST(OutputFile, LinesOfAnyLengthWholeAndInOrder) {
  constexpr size_t B = OutputFile::kBufferSize;
  const size_t kLengths[] = {10,    B - 3, B - 2, 1,     B - 1, 0,      B,
                             B + 1, 3,     2 * B, 3 * B, 2,     B - 96, B - 6};
  TempDir dir;
  std::string path = dir.File("long.inc");
  std::string expected;
  {
    OutputFile file(SystemWorld());
    ASSERT_EQ(file.Create(path), Status::kOk);
    char letter = 'a';
    for (size_t length : kLengths) {
      std::string line(length, letter++);
      if (length > 0) line.back() = '|';
      file.WriteLine(line);
      expected += line + "\r\n";
    }
  }  // the destructor closes
  std::string written = ReadFile(path);
  EXPECT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}

TEST(OutputFile, LongerOldFileIsEmptied) {
  TempDir dir;
  std::string path = dir.File("sheet.png.inc");
  testing_util::WriteFile(path, std::string(20000, 'x') + "\r\nold line\r\n");
  OutputFile file(SystemWorld());
  ASSERT_EQ(file.Create(path), Status::kOk);
  file.WriteLine("new");
  ASSERT_EQ(file.Close(), Status::kOk);
  EXPECT_EQ(ReadFile(path), "new\r\n");
}

TEST(OutputFile, CreationRefusedSwallowsEveryLine) {
  TempDir dir;
  for (const std::string& path :
       {dir.File("missing/folder/out.inc"), dir.path(), std::string()}) {
    SCOPED_TRACE(path);
    OutputFile file(SystemWorld());
    EXPECT_EQ(file.Create(path), Status::kCreateFailed);
    file.WriteLine(std::string(OutputFile::kBufferSize + 1, 'x'));
    file.WriteLine("short");
    EXPECT_EQ(file.Close(), Status::kOk);  // nothing was refused
  }
  EXPECT_FALSE(testing_util::FileExists(dir.File("missing")));
}

// A world whose files hold nothing stands in for a full disk: the refusal
// is noticed, whether it comes with a line written straight or with the
// buffer handed over at the close.
TEST(OutputFile, RefusedWriteIsReported) {
  constexpr size_t kHalf = OutputFile::kBufferSize / 2;
  const struct {
    const char* name;
    std::vector<size_t> lengths;
  } kCases[] = {{"short lines, refused at the close", {10, 20}},
                {"buffer full", {kHalf + 100, kHalf + 100}},
                {"line written straight", {2 * kHalf + 1}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    testing_util::MemoryWorld full;
    full.LimitWrites(0);
    OutputFile file(full.world());
    ASSERT_EQ(file.Create("full.inc"), Status::kOk);
    for (size_t length : c.lengths) file.WriteLine(std::string(length, 'x'));
    EXPECT_EQ(file.Close(), Status::kWriteFailed);
    EXPECT_EQ(file.Close(), Status::kWriteFailed);  // and stays so
  }
}

TEST(OutputFile, WithoutDestinationDoesNothing) {
  OutputFile file(SystemWorld());
  file.WriteLine("lost");
  EXPECT_EQ(file.Close(), Status::kOk);
  EXPECT_EQ(file.Close(), Status::kOk);
}

// A stop signal that arrived while main code was handing lines over ends
// the process once the hand-over is done: the line in hand reaches the file
// whole, with its line end, and nothing after it.
TEST(OutputFileDeathTest, LateStopEndsAfterTheLineInHand) {
  constexpr size_t kBufferSize = OutputFile::kBufferSize;
  const std::string kLong(kBufferSize + 1000, 'x');
  const struct {
    const char* name;
    std::vector<std::string> buffered;  // written before the signal
    std::string inHand;                 // being handed over when it came
    std::string kept;
  } kCases[] = {
      {"a long line straight to the file", {}, kLong, kLong + "\r\n"},
      {"the buffer flushed for a long line", {"a", "b"}, kLong, "a\r\nb\r\n"},
      {"the buffer flushed for a short one",
       {std::string(kBufferSize - 100, 'y')},
       std::string(200, 'z'),
       std::string(kBufferSize - 100, 'y') + "\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string path = dir.File("out.inc");
    EXPECT_EXIT(
        {
          OutputFile file(SystemWorld());
          file.Create(path);
          RegisterOutputForSignals(&file);
          for (const std::string& line : c.buffered) file.WriteLine(line);
          OutputFile::stopSignal = SIGTERM;
          file.WriteLine(c.inHand);
          file.Close();
          std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(ReadFile(path), c.kept);
  }
}

}  // namespace
}  // namespace common
