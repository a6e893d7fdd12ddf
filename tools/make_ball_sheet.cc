// Writes the anti-aliased ball sheet (testing/ball_sheet.h) as an RGB PNG to
// the path given as the only parameter: the sheet the README repairs.
//   make_ball_sheet docs/fix-example.tiles.png
#include <cstdio>

#include "testing/ball_sheet.h"
#include "testing/test_util.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_ball_sheet FILE\n");
    return 2;
  }
  testing_util::WriteFile(
      argv[1], testing_util::RgbPng(testing_util::kBallSheetWidth,
                                    testing_util::kBallSheetHeight,
                                    testing_util::BallSheetPixels()));
  return 0;
}
