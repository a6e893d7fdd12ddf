// The pictures the picture window's test driver shows, for the driver and
// the tests that read them back from the screen: every pixel of a picture
// its own colour, so that a shot tells the zoom and the place.
#ifndef TESTING_DRIVER_PICTURES_H_
#define TESTING_DRIVER_PICTURES_H_

#include <string>

namespace testing_util {

constexpr int kDriverWidth = 64;  // unless the command gives a size
constexpr int kDriverHeight = 48;

// Picture number's pixel (x, y), red, green and blue; x and y below 128.
inline void DriverPixel(int number, int x, int y, unsigned char* rgb) {
  rgb[0] = static_cast<unsigned char>(x * 2);
  rgb[1] = static_cast<unsigned char>(y * 2);
  rgb[2] = static_cast<unsigned char>(number * 16);
}

// The frames of every picture, in picture pixels, each with its line.
struct DriverFrame {
  int x, y, width, height;
  const char* line;
};
constexpr DriverFrame kDriverFrames[] = {
    {8, 16, 8, 8, "cell 1,2: three colours"},
    {40, 32, 16, 8, "cells 5,4 and 6,4: bright and dark"},
};

inline std::string DriverTitle(int number) {
  return "sheet " + std::to_string(number) + ": " + std::to_string(number) +
         " errors, 0 warnings";
}

}  // namespace testing_util

#endif  // TESTING_DRIVER_PICTURES_H_
