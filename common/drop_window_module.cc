/*
 * Finds the drop window's entry by loading a module, at a path the build fixes, under the folder
 * above the program's own, and looking the entry up by name. An empty build path or an unknown
 * program location gives nullptr and a reason.
 */
#include "common/drop_window_link.h"
#include "common/platform.h"

namespace common {
namespace {

// The module lies at module_path under the folder above the program's own:
// /usr/bin/cellhew finds /usr/lib/..., build/tiles/cellhew build/lib/....
std::string WindowModulePath(const std::string& program_path,
                             const std::string& module_path) {
  std::string folder = program_path.substr(0, program_path.rfind('/'));
  // For a program at the root such as /cellhew, the folder is empty and no slash is left, so the
  // module is looked for from the root.
  size_t slash = folder.rfind('/');
  return (slash == std::string::npos ? "" : folder.substr(0, slash)) + "/" +
         module_path;
}

}  // namespace

DropWindowEntry FindDropWindowEntry(std::string* reason) {
  const std::string module_path = CONVERTERS_WINDOW_MODULE;
  if (module_path.empty()) {
    *reason = "built without the drop window";
    return nullptr;
  }
  std::string program_path;
  if (!OwnExecutablePath(&program_path)) {
    *reason = "the program cannot tell where it is installed";
    return nullptr;
  }
  return reinterpret_cast<DropWindowEntry>(
      LoadModuleSymbol(WindowModulePath(program_path, module_path),
                       kDropWindowEntryName, reason));
}

}  // namespace common
