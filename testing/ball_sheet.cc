#include "testing/ball_sheet.h"

namespace testing_util {

std::vector<common::Colour> BallSheetPixels() {
  // In eighths of a pixel: the ball's centre (31, 16) and radius 15.5, and
  // the centres of the 4 x 4 points a pixel is drawn from.
  constexpr int kCentreX = 31 * 8, kCentreY = 16 * 8, kRadius = 124;
  constexpr int kPoints = 4;
  std::vector<common::Colour> pixels;
  for (int y = 0; y < kBallSheetHeight; ++y) {
    for (int x = 0; x < kBallSheetWidth; ++x) {
      int inside = 0;
      for (int j = 0; j < kPoints; ++j) {
        for (int i = 0; i < kPoints; ++i) {
          const int dx = 8 * x + 2 * i + 1 - kCentreX;
          const int dy = 8 * y + 2 * j + 1 - kCentreY;
          inside += dx * dx + dy * dy <= kRadius * kRadius;
        }
      }
      const int all = kPoints * kPoints;
      const int level = (255 * inside + all / 2) / all;
      pixels.push_back(common::ColourFrom(level, level, 0));
    }
  }
  return pixels;
}

}  // namespace testing_util
