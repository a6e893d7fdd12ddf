// The windows in a module loaded from beside the program, on systems with
// a dynamic loader.
#include <dlfcn.h>
#include <unistd.h>

#include "common/window_link.h"

namespace common {
namespace {

// The running program's own file, with symbolic links resolved. False when
// the system cannot tell.
bool OwnExecutablePath(std::string* path) {
  std::string buffer(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", &buffer[0], buffer.size());
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return false;
  buffer.resize(static_cast<size_t>(n));
  *path = buffer;
  return true;
}

// Loads the shared module at path, with every library it needs, and returns
// the address of its symbol name. nullptr, with *error saying why in the
// dynamic loader's words, when the module, a library or the symbol cannot
// be found or loaded. The module stays loaded until the process ends.
void* LoadModuleSymbol(const std::string& path, const char* name,
                       std::string* error) {
  // Every symbol resolved now, so that a missing one fails here and not
  // in the middle of the window's work.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* symbol = module == nullptr ? nullptr : dlsym(module, name);
  if (symbol == nullptr) {
    const char* why = dlerror();
    *error = why != nullptr ? why : "cannot load " + path;
  }
  return symbol;
}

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
