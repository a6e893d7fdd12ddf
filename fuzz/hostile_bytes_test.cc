// Bytes from anywhere through the loader, both programs and the checker, in
// memory: every cut of a sheet and many flipped bits. The fuzzer does the
// same with bytes of its own choosing.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "check/run_check.h"
#include "common/png_decoder.h"
#include "common/run.h"
#include "sprites/glyphwright.h"
#include "testing/memory_world.h"
#include "testing/test_util.h"
#include "tiles/cellhew.h"

namespace common {
namespace {

using testing_util::MemoryRun;
using testing_util::MemoryWorld;
using testing_util::RgbPng;
using testing_util::RunInMemory;

// Both programs on the bytes, in memory: a run that decodes them whole ends
// with 0 (or with 1 after a colour report, which changed bits can cause),
// every other run with 1; either way the output file holds whole lines,
// header first. The checker ends with the status of each, and its repair
// of a sheet that decodes whole checks without errors and converts.
void ConvertBoth(const std::string& bytes, Status decoded) {
  const struct {
    const Program* program;
    const char* kind;
  } kPrograms[] = {{&tiles::Cellhew(), "tiles"},
                   {&sprites::Glyphwright(), "sprites"}};
  for (const auto& p : kPrograms) {
    const Program* program = p.program;
    SCOPED_TRACE(program->outputExtension);
    MemoryWorld world;
    world.AddFile("cut.png", bytes);
    MemoryRun run =
        RunInMemory(*program, {"cut.png", "/CUTUP", "/CUTRIGHT"}, &world);
    if (decoded == Status::kOk) {
      ASSERT_LE(run.exitStatus, 1) << run.console;
    } else {
      ASSERT_EQ(run.exitStatus, 1) << run.console;
    }
    const std::string* text =
        world.File(std::string("cut.png") + program->outputExtension);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->rfind(std::string(program->headerPrefix) + "cut\r\n", 0),
              0u);
    ASSERT_EQ(text->substr(text->size() - 2), "\r\n") << bytes.size();

    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(check::RunSheetcheck({p.kind, "cut.png", "/CUTUP", "/CUTRIGHT"},
                                   world.world(), out, err),
              run.exitStatus)
        << out.str();
    // Repaired, when it decodes whole: a sheet that checks without errors
    // and converts.
    EXPECT_EQ(check::RunSheetcheck({p.kind, "cut.png", "/CUTUP", "/CUTRIGHT",
                                    "--fix", "fixed.png"},
                                   world.world(), out, err),
              decoded == Status::kOk ? 0 : 1);
    ASSERT_EQ(world.File("fixed.png") != nullptr, decoded == Status::kOk);
    if (decoded != Status::kOk) continue;
    EXPECT_EQ(check::RunSheetcheck({p.kind, "fixed.png", "/CUTUP", "/CUTRIGHT"},
                                   world.world(), out, err),
              0);
    EXPECT_EQ(
        RunInMemory(*program, {"fixed.png", "/CUTUP", "/CUTRIGHT"}, &world)
            .exitStatus,
        0);
  }
}

// Decodes the bytes; a file refused outright always says why.
Status Decode(const std::string& bytes, Image* image) {
  std::string reason;
  Status status = DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()),
                            bytes.size(), image, &reason);
  EXPECT_EQ(status == Status::kLoadFailed, !reason.empty()) << reason;
  return status;
}

// A black and white noise sheet: every cell fits the tiles, every pixel
// fits the sprites, and no row begins with a marker.
std::vector<Colour> Noise(int width, int height) {
  std::mt19937 random(7);
  std::vector<Colour> pixels;
  for (int i = 0; i < width * height; ++i) {
    pixels.push_back(random() & 1 ? 0xFFFFFF : 0x000000);
  }
  return pixels;
}

TEST(HostileBytes, EveryCutKeepsAPrefixOfTheRows) {
  const int kSide = 48;
  std::vector<Colour> pixels = Noise(kSide, kSide);
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "plain");
    std::string png = RgbPng(kSide, kSide, pixels, interlaced);
    // The end of the last image data chunk, before its checksum.
    size_t data_end = png.rfind("IEND") - 8;
    bool damaged_seen = false;
    for (size_t cut = 0; cut < png.size(); ++cut) {
      std::string bytes = png.substr(0, cut);
      Image image;
      Status status = Decode(bytes, &image);
      if (status == Status::kLoadFailed) {
        // Once the header is read, later cuts never fail outright.
        ASSERT_FALSE(damaged_seen) << cut;
        ASSERT_EQ(image.width(), 0);
      } else {
        damaged_seen = true;
        if (cut < data_end) {
          ASSERT_NE(status, Status::kOk) << "cut " << cut;
        }
        ASSERT_EQ(image.width(), kSide);
        ASSERT_EQ(image.height(), kSide);
        if (!interlaced) {
          // Whole rows come through, then black; a decoded row never lies.
          for (int p = 0; p < kSide * kSide; ++p) {
            Colour read = image.PixelColour(p % kSide, p / kSide);
            if (read != 0) {
              ASSERT_EQ(read, pixels[p]) << "cut " << cut;
            }
          }
        }
      }
      ConvertBoth(bytes, status);
    }
    EXPECT_TRUE(damaged_seen);
  }
}

TEST(HostileBytes, FlippedBitsNeverBreakTheRun) {
  std::vector<Colour> pixels = Noise(40, 24);
  std::mt19937 random(11);
  for (bool interlaced : {false, true}) {
    std::string png = RgbPng(40, 24, pixels, interlaced);
    for (int round = 0; round < 400; ++round) {
      std::string bytes = png;
      int flips = 1 + static_cast<int>(random() % 4);
      for (int f = 0; f < flips; ++f) {
        // Past the signature, which only tells PNG from not-PNG.
        size_t at = 8 + random() % (bytes.size() - 8);
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
      }
      Image image;
      Status status = Decode(bytes, &image);
      ASSERT_TRUE(status == Status::kOk || status == Status::kDamagedData ||
                  status == Status::kLoadFailed);
      ASSERT_EQ(status == Status::kLoadFailed, image.width() == 0);
      ASSERT_LE(image.width(), kMaxImageSide);
      ASSERT_LE(image.height(), kMaxImageSide);
      ConvertBoth(bytes, status);
    }
  }
}

}  // namespace
}  // namespace common
