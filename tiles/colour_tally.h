// A tally of colours: each colour met with its pixel count, in order of
// first appearance. A cell's colour list, and every other set of pixels
// whose colours are listed (a run of sprite pixels, a cell's transparent
// pixels), is tallied with it.
#ifndef TILES_COLOUR_TALLY_H_
#define TILES_COLOUR_TALLY_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/colour.h"

namespace tiles {

struct ColourCount {
  common::Colour colour;
  int32_t pixels;
};

class ColourTally {
 public:
  // As many colours as a character cell has pixels are held in the object
  // itself, so that tallying cell after cell allocates nothing; a tally of
  // more moves them to the heap.
  static constexpr size_t kHeld = 64;

  ColourTally() = default;
  ColourTally(const ColourTally& other) { CopyFrom(other); }
  ColourTally& operator=(const ColourTally& other) {
    if (this != &other) {
      Clear();
      CopyFrom(other);
    }
    return *this;
  }

  // Counts pixels more of the colour; a colour not met before goes last.
  void Add(common::Colour colour, int32_t pixels = 1) {
    ColourCount* entries = data();
    for (size_t k = 0; k < size_; ++k) {
      if (entries[k].colour == colour) {
        entries[k].pixels += pixels;
        return;
      }
    }
    AddNew(colour, pixels);
  }

  // The same for a colour the caller knows is not in the tally yet: no
  // search.
  void AddNew(common::Colour colour, int32_t pixels) {
    if (size_ < kHeld) {
      held_[size_++] = {colour, pixels};
      return;
    }
    if (size_ == kHeld) more_.assign(held_, held_ + kHeld);
    more_.push_back({colour, pixels});
    ++size_;
  }

  // Adds every entry of the other tally, in its order.
  void AddAll(const ColourTally& other) {
    for (const ColourCount& entry : other) Add(entry.colour, entry.pixels);
  }

  // Empties the tally; room taken on the heap stays for the next filling.
  void Clear() {
    if (size_ > kHeld) more_.clear();
    size_ = 0;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const ColourCount& operator[](size_t k) const { return data()[k]; }
  const ColourCount* begin() const { return data(); }
  const ColourCount* end() const { return data() + size_; }

 private:
  void CopyFrom(const ColourTally& other) {
    for (const ColourCount& entry : other) AddNew(entry.colour, entry.pixels);
  }

  const ColourCount* data() const {
    return size_ <= kHeld ? held_ : more_.data();
  }
  ColourCount* data() { return size_ <= kHeld ? held_ : more_.data(); }

  size_t size_ = 0;
  ColourCount held_[kHeld];
  std::vector<ColourCount> more_;  // every entry, once there are more
};

}  // namespace tiles

#endif  // TILES_COLOUR_TALLY_H_
