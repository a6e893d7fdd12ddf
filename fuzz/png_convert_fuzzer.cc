// Arbitrary bytes through both programs' whole runs, in memory: the image
// file, the output file, the console and the clock. The last input byte
// picks the flags: the decoder never looks past the image data, so that
// byte is free for the mutator to vary.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/run.h"
#include "sprites/glyphwright.h"
#include "testing/memory_world.h"
#include "tiles/cellhew.h"

namespace {

std::vector<std::string> ParametersFrom(uint8_t bits) {
  std::vector<std::string> parameters = {"fuzz.png"};
  const char* const kFlags[] = {"/HIGH", "/LENGTH", "/CUTUP", "/CUTRIGHT",
                                "/ANDOR"};
  for (int i = 0; i < 5; ++i) {
    if (bits & (1 << i)) parameters.push_back(kFlags[i]);
  }
  return parameters;
}

// One whole run, which must end with 0 or 1 and leave an output file of
// whole lines, its header first.
void Run(const common::Program& program, const std::string& bytes,
         const std::vector<std::string>& parameters) {
  testing_util::MemoryWorld world;
  world.AddFile("fuzz.png", bytes);
  testing_util::MemoryRun run =
      testing_util::RunInMemory(program, parameters, &world);
  const std::string* text =
      world.File(std::string("fuzz.png") + program.outputExtension);
  if (run.exitStatus > 1 || text == nullptr ||
      text->rfind(std::string(program.headerPrefix) + "fuzz\r\n", 0) != 0 ||
      text->compare(text->size() - 2, 2, "\r\n") != 0) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parameters =
      ParametersFrom(size == 0 ? 0 : data[size - 1]);
  Run(tiles::Cellhew(), bytes, parameters);
  Run(sprites::Glyphwright(), bytes, parameters);
  return 0;
}
