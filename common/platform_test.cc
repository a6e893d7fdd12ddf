// The operating system's services the loader uses directly: zero-filled
// memory for the image store, small and large.
#include "common/platform.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace common {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

// Each case checks that every byte is zero, writes the first and last bytes to show the block is
// writable, then frees it.
TEST(AllocateZeroed, ZeroFilledWritableAndLargeBlocksOnLargePages) {
  const struct {
    size_t bytes;
    // True from exactly 2 MiB up, so 2 MiB - 1 is the largest case that need not start on a 2 MiB
    // boundary.
    bool large_page_start;
  } kCases[] = {{0, false},           {1, false},
                {4095, false},        {2 * kMiB - 1, false},
                {2 * kMiB, true},     {2 * kMiB + 1, true},
                {5 * kMiB + 3, true}, {64 * kMiB, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.bytes) + " bytes");
    uint8_t* memory = AllocateZeroed(c.bytes);
    ASSERT_NE(memory, nullptr);
    if (c.large_page_start) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % (2 * kMiB), 0u);
    }
    size_t nonzero = 0;
    // Counts every nonzero byte instead of stopping at the first, so a failure reports how many.
    for (size_t i = 0; i < c.bytes; ++i) nonzero += memory[i] != 0;
    EXPECT_EQ(nonzero, 0u);
    if (c.bytes > 0) {
      memory[0] = 1;
      memory[c.bytes - 1] = 1;
      EXPECT_EQ(memory[0] + memory[c.bytes - 1], 2);
    }
    // The same byte count goes back, since the size decides how the block is released.
    FreeZeroed(memory, c.bytes);
  }
}

TEST(AllocateZeroed, MoreThanAnyMachineHasIsRefused) {
  // Sizes no machine can back must give null rather than a block.
  EXPECT_EQ(AllocateZeroed(SIZE_MAX - 1), nullptr);
  EXPECT_EQ(AllocateZeroed(SIZE_MAX / 2), nullptr);
}

}  // namespace
}  // namespace common
