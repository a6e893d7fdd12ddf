#include "common/platform.h"
#include "common/window_link.h"

namespace common {
namespace {

// The module lies at module_path under the folder above the program's own:
// /usr/bin/cellhew finds /usr/lib/..., build/tiles/cellhew build/lib/....
std::string WindowModulePath(const std::string& program_path,
                             const std::string& module_path) {
  std::string folder = program_path.substr(0, program_path.rfind('/'));
  size_t slash = folder.rfind('/');
  return (slash == std::string::npos ? "" : folder.substr(0, slash)) + "/" +
         module_path;
}

// The entry called name in the window's module, or nullptr with *reason
// saying why there is none; window names the window for a build without.
void* FindEntry(const char* name, const char* window, std::string* reason) {
  const std::string module_path = CONVERTERS_WINDOW_MODULE;
  if (module_path.empty()) {
    *reason = std::string("built without the ") + window;
    return nullptr;
  }
  std::string program_path;
  if (!OwnExecutablePath(&program_path)) {
    *reason = "the program cannot tell where it is installed";
    return nullptr;
  }
  return LoadModuleSymbol(WindowModulePath(program_path, module_path), name,
                          reason);
}

}  // namespace

DropWindowEntry FindDropWindowEntry(std::string* reason) {
  return reinterpret_cast<DropWindowEntry>(
      FindEntry(kDropWindowEntryName, "drop window", reason));
}

PictureWindowEntry FindPictureWindowEntry(std::string* reason) {
  return reinterpret_cast<PictureWindowEntry>(
      FindEntry(kPictureWindowEntryName, "picture window", reason));
}

}  // namespace common
