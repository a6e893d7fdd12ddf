// The unpacked archive: programs that need nothing but Windows itself
// (every DLL they import is one that every Windows has), the READMEs with
// their pictures, the licences and the examples as committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "testing/test_util.h"
#include "windows_tests/windows_programs.h"

namespace windows_tests {
namespace {

std::set<std::string> ImportedDlls(const std::string& program) {
  testing_util::ProcessResult dump =
      testing_util::RunProcess(OBJDUMP_PATH, {"-p", program});
  EXPECT_EQ(dump.exitStatus, 0) << dump.err;
  std::set<std::string> dlls;
  std::istringstream lines(dump.out);
  std::string line;
  const std::string kMark = "DLL Name: ";
  while (std::getline(lines, line)) {
    size_t at = line.find(kMark);
    if (at == std::string::npos) continue;
    std::string name = line.substr(at + kMark.size());
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    dlls.insert(name);
  }
  return dlls;
}

TEST(WindowsPrograms, ImportOnlyTheSystemsOwnDlls) {
  const std::set<std::string> kSystem = {"kernel32.dll", "user32.dll",
                                         "gdi32.dll",    "shell32.dll",
                                         "advapi32.dll", "msvcrt.dll"};
  for (const Twins* program : {&Cellhew(), &Glyphwright(), &Sheetcheck()}) {
    SCOPED_TRACE(program->windows);
    std::set<std::string> dlls = ImportedDlls(program->windows);
    EXPECT_EQ(dlls.count("kernel32.dll"), 1u);
    for (const std::string& dll : dlls) {
      EXPECT_EQ(kSystem.count(dll), 1u) << dll << " is not part of Windows";
    }
  }
  // The windows are linked into every program: sheetcheck shows its watch
  // and drop windows as the converters show theirs.
  for (const Twins* program : {&Cellhew(), &Sheetcheck()}) {
    EXPECT_EQ(ImportedDlls(program->windows).count("shell32.dll"), 1u);
  }
}

TEST(WindowsPrograms, ArchiveHoldsTheDocumentsLicencesAndExamples) {
  const char* folder = std::getenv("WINDOWS_PROGRAMS");
  ASSERT_NE(folder, nullptr);
  std::set<std::string> files;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files.insert(std::filesystem::relative(entry.path(), folder).string());
    }
  }
  std::set<std::string> expected = {
      "cellhew.exe", "glyphwright.exe", "sheetcheck.exe",   "README.txt",
      "README.md",   "LICENSE",         "examples/Makefile"};
  for (const char* library :
       {"libpng-LICENSE", "libpng-copyright", "zlib-copyright",
        "CLI11-copyright", "json-copyright", "gcc-runtime-copyright",
        "mingw-w64-runtime-copyright"}) {
    expected.insert(std::string("licenses/") + library + ".txt");
  }
  for (const auto& entry : std::filesystem::directory_iterator(
           std::string(SOURCE_DIR) + "/examples")) {
    std::string name = entry.path().filename().string();
    auto ends_with = [&name](const std::string& end) {
      return name.size() >= end.size() &&
             name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    if (ends_with(".png") || ends_with(".expected")) {
      expected.insert("examples/" + name);
    }
  }
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(SOURCE_DIR) + "/docs")) {
    expected.insert("docs/" + entry.path().filename().string());
  }
  EXPECT_EQ(files, expected);
}

// The Windows user's README as Notepad shows it: ours whole, in plain ASCII
// with CR LF line ends, no line wider than the window, and every picture it
// names beside it.
TEST(WindowsPrograms, ReadmeTxtReadsWellInNotepad) {
  const char* folder = std::getenv("WINDOWS_PROGRAMS");
  ASSERT_NE(folder, nullptr);
  const std::string readme =
      testing_util::ReadFile(std::string(folder) + "/README.txt");
  ASSERT_FALSE(readme.empty());
  EXPECT_EQ(readme.substr(readme.size() - 2), "\r\n");
  // ConsoleText fails the test on a line end without its CR.
  const std::string text = ConsoleText(readme);
  EXPECT_EQ(text, testing_util::ReadFile(std::string(SOURCE_DIR) +
                                         "/packaging/windows/README.txt"));
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    EXPECT_LE(line.size(), 76u) << "line " << number << ": " << line;
    for (unsigned char c : line) {
      EXPECT_TRUE(c == '\t' || (c >= 0x20 && c < 0x7F))
          << "line " << number << " holds byte " << int{c};
    }
  }
  std::set<std::string> pictures;
  const std::regex picture(R"(docs\\([A-Za-z0-9_-]+\.png))");
  for (std::sregex_iterator it(text.begin(), text.end(), picture), end;
       it != end; ++it) {
    pictures.insert((*it)[1]);
  }
  EXPECT_FALSE(pictures.empty());
  for (const std::string& name : pictures) {
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::string(folder) + "/docs/" + name))
        << name;
  }
}

}  // namespace
}  // namespace windows_tests
