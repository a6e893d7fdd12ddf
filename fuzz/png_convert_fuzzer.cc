// Arbitrary bytes through both programs' whole runs and through the
// checker's, in memory: the image file, the output file, the picture, the
// repaired sheet, the console and the clock. The last input byte picks the
// flags (bits 0 to 4) and the checker's JSON document (bit 5), picture (bit
// 6) and repair (bit 7): the decoder never looks past the image data, so
// that byte is free for the mutator to vary. A repaired sheet must check
// without errors and convert.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "check/run_check.h"
#include "common/png_decoder.h"
#include "common/run.h"
#include "sprites/glyphwright.h"
#include "testing/memory_world.h"
#include "tiles/cellhew.h"

namespace {

constexpr char kSheet[] = "fuzz.png";
constexpr char kPicture[] = "fuzz.check.png";
constexpr char kFixed[] = "fuzz.fixed.png";
// Documents up to this size are parsed and their entries looked at; larger
// ones, of millions of pixels in error, are only checked for their syntax.
constexpr size_t kParsedDocument = 1 << 20;

std::vector<std::string> FlagsFrom(uint8_t bits) {
  std::vector<std::string> flags;
  const char* const kFlags[] = {"/HIGH", "/LENGTH", "/CUTUP", "/CUTRIGHT",
                                "/ANDOR"};
  for (int i = 0; i < 5; ++i) {
    if (bits & (1 << i)) flags.push_back(kFlags[i]);
  }
  return flags;
}

// One whole run, which must end with 0 or 1 and leave an output file of
// whole lines, its header first. Returns the exit status.
int Convert(const common::Program& program, const std::string& bytes,
            const std::vector<std::string>& flags) {
  testing_util::MemoryWorld world;
  world.AddFile(kSheet, bytes);
  std::vector<std::string> parameters = {kSheet};
  parameters.insert(parameters.end(), flags.begin(), flags.end());
  testing_util::MemoryRun run =
      testing_util::RunInMemory(program, parameters, &world);
  const std::string* text =
      world.File(std::string(kSheet) + program.outputExtension);
  if (run.exitStatus > 1 || text == nullptr ||
      text->rfind(std::string(program.headerPrefix) + "fuzz\r\n", 0) != 0 ||
      text->compare(text->size() - 2, 2, "\r\n") != 0) {
    std::abort();
  }
  return run.exitStatus;
}

// The checker's JSON document: valid JSON; when small enough to parse, its
// keys, its errors (or with --fix its repairs) agreeing with the exit
// status, and a reason for an image that was not loaded.
void CheckDocument(const std::string& out, int status, bool pictured,
                   bool fix) {
  if (!nlohmann::json::accept(out)) std::abort();
  if (out.size() > kParsedDocument) return;
  const nlohmann::json document = nlohmann::json::parse(out);
  for (const char* key :
       {"sheet", "kind", "width", "height", "errors", "warnings"}) {
    if (!document.contains(key)) std::abort();
  }
  const nlohmann::json& errors = document["errors"];
  const bool done = fix ? document.contains("repairs") : errors.empty();
  if ((status == 0) != (done && pictured)) std::abort();
  if (!errors.empty() && errors[0]["problem"] == "not-loaded" &&
      (errors.size() != 1 || !errors[0]["reason"].is_string() ||
       errors[0]["reason"].get<std::string>().empty())) {
    std::abort();
  }
}

// A repaired sheet: it checks without errors and its converter converts it.
void CheckRepaired(const common::Program& program, const char* kind,
                   const std::string& bytes,
                   const std::vector<std::string>& flags) {
  testing_util::MemoryWorld world;
  world.AddFile(kSheet, bytes);
  std::vector<std::string> parameters = {kind, kSheet};
  parameters.insert(parameters.end(), flags.begin(), flags.end());
  std::ostringstream out;
  std::ostringstream err;
  if (check::RunSheetcheck(parameters, world.world(), out, err) != 0 ||
      Convert(program, bytes, flags) != 0) {
    std::abort();
  }
}

// One check of the bytes: it ends with 0 or 1, the status the converter
// ended with (with --fix, 0 for every sheet that decodes whole), writes a
// PNG picture of every sheet it loads, and ends its console report with the
// summary line.
void Check(const common::Program& program, const char* kind,
           const std::string& bytes, const std::vector<std::string>& flags,
           bool json, bool picture, bool fix, int converted) {
  testing_util::MemoryWorld world;
  world.AddFile(kSheet, bytes);
  std::vector<std::string> parameters = {kind, kSheet};
  parameters.insert(parameters.end(), flags.begin(), flags.end());
  if (json) parameters.push_back("--json");
  if (picture) {
    parameters.push_back("--picture");
    parameters.push_back(kPicture);
  }
  if (fix) {
    parameters.push_back("--fix");
    parameters.push_back(kFixed);
  }
  std::ostringstream out;
  std::ostringstream err;
  const int status = check::RunSheetcheck(parameters, world.world(), out, err);
  if (fix) {
    common::Image image;
    const bool whole =
        common::DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()),
                          bytes.size(), &image) == common::Status::kOk;
    if (status != (whole ? 0 : 1)) std::abort();
    const std::string* repaired = world.File(kFixed);
    if ((repaired != nullptr) != whole) std::abort();
    if (repaired != nullptr) CheckRepaired(program, kind, *repaired, flags);
  } else if (status != converted) {
    std::abort();
  }
  const std::string* drawn = world.File(kPicture);
  if (drawn != nullptr && drawn->compare(0, 4, "\x89PNG") != 0) std::abort();
  const bool pictured = !picture || drawn != nullptr;
  const std::string text = out.str();
  if (json) {
    CheckDocument(text, status, pictured, fix);
  } else {
    // The last line: "fuzz.png: N errors, M warnings".
    if (text.empty() || text.back() != '\n') std::abort();
    const size_t previous = text.rfind('\n', text.size() - 2);
    const size_t last = previous == std::string::npos ? 0 : previous + 1;
    if (text.compare(last, sizeof(kSheet) + 1, std::string(kSheet) + ": ") !=
            0 ||
        text.find(" warning", last) == std::string::npos) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const uint8_t choice = size == 0 ? 0 : data[size - 1];
  const std::vector<std::string> flags = FlagsFrom(choice);
  const bool json = (choice & 0x20) != 0;
  const bool picture = (choice & 0x40) != 0;
  const bool fix = (choice & 0x80) != 0;
  Check(tiles::Cellhew(), "tiles", bytes, flags, json, picture, fix,
        Convert(tiles::Cellhew(), bytes, flags));
  Check(sprites::Glyphwright(), "sprites", bytes, flags, json, picture, fix,
        Convert(sprites::Glyphwright(), bytes, flags));
  return 0;
}
