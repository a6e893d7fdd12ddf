/*
 * Finds each program's Windows .exe in the folder WINDOWS_PROGRAMS names and pairs it with its
 * Linux build in a function-local static, built on the first call. Wine arguments are the program
 * followed by its arguments, and RunWindows hands them to the shared SystemWine runner. Console
 * text and paths are turned into the forms the tests compare.
 */
#include "windows_tests/windows_programs.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "check/test_sheet.h"
#include "windows_tests/wine.h"

namespace windows_tests {
namespace {

std::string WindowsProgram(const char* name) {
  const char* folder = std::getenv("WINDOWS_PROGRAMS");
  // An unset or empty variable records a test failure but still returns a path, so callers always
  // get a string.
  if (folder == nullptr || *folder == '\0') {
    ADD_FAILURE() << "WINDOWS_PROGRAMS names no folder of Windows programs";
    return std::string("/nonexistent/") + name + ".exe";
  }
  return std::string(folder) + "/" + name + ".exe";
}

}  // namespace

const Twins& Cellhew() {
  // Being static, this calls WindowsProgram only once, so a missing WINDOWS_PROGRAMS fails only
  // the first test that asks.
  static const Twins twins{"cellhew", LINUX_CELLHEW, WindowsProgram("cellhew")};
  return twins;
}

const Twins& Glyphwright() {
  static const Twins twins{"glyphwright", LINUX_GLYPHWRIGHT,
                           WindowsProgram("glyphwright")};
  return twins;
}

const Twins& Sheetcheck() {
  static const Twins twins{"sheetcheck", LINUX_SHEETCHECK,
                           WindowsProgram("sheetcheck")};
  return twins;
}

std::vector<std::string> UnderWine(const std::string& program,
                                   const std::vector<std::string>& args) {
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

testing_util::ProcessResult RunWindows(const std::string& program,
                                       const std::vector<std::string>& args,
                                       const std::string& stdin_text,
                                       const std::string& cwd) {
  return SystemWine().Run(UnderWine(program, args), stdin_text, cwd);
}

std::string ConsoleText(const std::string& windows_out) {
  std::string text;
  for (size_t i = 0; i < windows_out.size(); ++i) {
    // An LF without a CR before it, including one at index 0, is reported but still kept.
    if (windows_out[i] == '\n' && (i == 0 || windows_out[i - 1] != '\r')) {
      ADD_FAILURE() << "a line end without CR: " << windows_out;
    }
    // Only a CR directly before an LF is dropped, so "a\r\nb" becomes "a\nb" and a lone CR stays.
    if (windows_out[i] == '\r' && i + 1 < windows_out.size() &&
        windows_out[i + 1] == '\n') {
      continue;
    }
    text.push_back(windows_out[i]);
  }
  return text;
}

std::string BrokenTileSheet() {
  check_test::TestSheet sheet(32, 16, 0);
  sheet.At(17, 9) = 0xFFFFFF;
  sheet.At(18, 10) = 0x00FFFF;
  return sheet.Png();
}

// For example, /tmp/x/a.png becomes Z:\tmp\x\a.png.
std::string WindowsPath(const std::string& unix_path) {
  std::string path = "Z:" + unix_path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

}  // namespace windows_tests
