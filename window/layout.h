// The drop window's fixed looks, the same on every platform: the inner
// size, the drawing area with its colours, and the caption.
#ifndef WINDOW_LAYOUT_H_
#define WINDOW_LAYOUT_H_

namespace window {

struct Rgb {
  int red, green, blue;
};

constexpr int kWindowWidth = 400;  // the inner area, frame and title apart
constexpr int kWindowHeight = 200;
constexpr int kAreaWidth = 280;  // the drawing area, at the inner (0, 0)
constexpr int kAreaHeight = 200;
constexpr Rgb kAreaColour = {0, 0, 31};
constexpr Rgb kTextColour = {128, 255, 0};
constexpr char kCaption[] = "Pelmora 1.0";

}  // namespace window

#endif  // WINDOW_LAYOUT_H_
