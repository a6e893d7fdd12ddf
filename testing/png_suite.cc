/*
 * Finds the PNG conformance suite under the folder fixed at build time, or returns one line saying
 * why it cannot be used. FindPngSuite walks the fixed group list and collects each group's PNG
 * files through PngFilesIn. When no group has files, Missing gives an install hint. When only some
 * groups have files, or there are too few files, the result is an "incomplete" line. Only a whole
 * suite keeps its list, sorted by file name.
 */
#include "testing/png_suite.h"

#include <sys/stat.h>

#include <algorithm>

#include "testing/test_util.h"

namespace testing_util {

namespace {

const char kPackage[] = "libsixel-examples";
// The incomplete message says "twelve groups", so that text must change with this list.
const char* const kGroups[] = {
    "background",  "basic", "chunk", "corrupted", "filter",       "gamma",
    "interlacing", "odd",   "order", "palette",   "transparency", "zlib"};
// The files of the package's copy, the smallest of the releases we build on.
const size_t kLeastFiles = 174;

// stat succeeds for a folder as well as a file; a path that cannot be reached at all reads as
// absent.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// dpkg keeps a list of every installed package's files, whether or not its
// path-exclude rules let them reach the disk.
bool PackageInstalled() {
  return Exists(std::string("/var/lib/dpkg/info/") + kPackage + ".list");
}

// Being listed by dpkg while missing on disk points at the path-exclude rule; not being listed
// calls for an install or a -DPNGSUITE_DIR= override.
std::string Missing(const std::string& dir) {
  if (PackageInstalled()) {
    return std::string(kPackage) +
           " is installed but its PNG suite is not at " + dir +
           ": this system's dpkg drops /usr/share/doc (a path-exclude line in "
           "/etc/dpkg/dpkg.cfg.d/); add path-include=/usr/share/doc/" +
           kPackage + "/* there and reinstall " + kPackage;
  }
  return "no PNG suite at " + dir + ": install Debian's " + kPackage +
         " (apt-get install " + kPackage +
         "), or configure with -DPNGSUITE_DIR= pointing at a copy";
}

}  // namespace

const char* PngSuiteDir() { return PNGSUITE_DIR; }

std::string FindPngSuite(std::vector<PngSuiteFile>* files) {
  files->clear();
  const std::string dir = PngSuiteDir();
  std::string absent;
  // Groups with files are counted apart from absent, so a suite with no group at all gets the
  // install hint instead of the incomplete line.
  size_t groups_found = 0;
  for (const char* group : kGroups) {
    const std::string folder = dir + "/" + group;
    const std::vector<std::string> names = PngFilesIn(folder);
    if (names.empty()) {
      absent += (absent.empty() ? "" : ", ") + std::string(group);
    } else {
      ++groups_found;
    }
    for (const std::string& name : names) {
      files->push_back({name, folder + "/" + name});
    }
  }
  if (groups_found == 0) return Missing(dir);
  const size_t found = files->size();
  // Even with every group present, 173 files fail here; the list is cleared so no test runs on
  // part of the suite.
  if (!absent.empty() || found < kLeastFiles) {
    files->clear();
    return "incomplete PNG suite at " + dir + ": " + std::to_string(found) +
           " files" + (absent.empty() ? "" : ", none in " + absent) +
           "; the tests need at least " + std::to_string(kLeastFiles) +
           " in the twelve groups of Debian's " + kPackage;
  }
  // PngFilesIn sorts only within one folder; this sort orders files across groups and relies on
  // names being unique in the suite.
  std::sort(files->begin(), files->end(),
            [](const PngSuiteFile& a, const PngSuiteFile& b) {
              return a.name < b.name;
            });
  return "";
}

}  // namespace testing_util
