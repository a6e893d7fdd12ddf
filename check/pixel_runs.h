// Pixels met along one row from the left, gathered into runs of
// neighbours: how the checker lists sprite pixels of no class and the
// repair the pixels it changed.
#ifndef CHECK_PIXEL_RUNS_H_
#define CHECK_PIXEL_RUNS_H_

#include <utility>

namespace check {

// Calls end(x, width) for each run as it ends: when a pixel that does not
// adjoin it is added, and at Finish.
template <typename End>
class PixelRuns {
 public:
  explicit PixelRuns(End end) : end_(std::move(end)) {}

  // x lies right of every pixel added before.
  void Add(int x) {
    if (width_ > 0 && x != x_ + width_) Finish();
    if (width_ == 0) x_ = x;
    ++width_;
  }

  // Ends the run being gathered, if any.
  void Finish() {
    if (width_ > 0) end_(x_, width_);
    width_ = 0;
  }

 private:
  End end_;
  int x_ = 0;
  int width_ = 0;
};

// A run of width pixels from x along row y of a sprite, one pixel high and
// each pixel counted, as a copy of the record (a Finding or a Repair).
template <typename Record>
Record SpriteRowRun(Record record, int x, int y, int width, int sprite) {
  record.x = x;
  record.y = y;
  record.width = width;
  record.height = 1;
  record.sprite = sprite;
  record.pixels = width;
  return record;
}

}  // namespace check

#endif  // CHECK_PIXEL_RUNS_H_
