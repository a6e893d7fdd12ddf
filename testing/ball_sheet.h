// The anti-aliased ball sheet: a 64 x 32 tile sheet of a yellow ball on
// black, drawn four times as large and scaled down with smoothing (each
// pixel the average of the 16 it came from), as a paint program scales. The
// ball's edge crosses 14 cells, each of 4 to 10 colours; the same pixels
// every time.
#ifndef TESTING_BALL_SHEET_H_
#define TESTING_BALL_SHEET_H_

#include <vector>

#include "common/colour.h"

namespace testing_util {

constexpr int kBallSheetWidth = 64;
constexpr int kBallSheetHeight = 32;

// Row by row.
std::vector<common::Colour> BallSheetPixels();

}  // namespace testing_util

#endif  // TESTING_BALL_SHEET_H_
