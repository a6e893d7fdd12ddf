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
  // Counts pixels more of the colour; a colour not met before goes last.
  void Add(common::Colour colour, int32_t pixels = 1) {
    for (ColourCount& entry : entries_) {
      if (entry.colour == colour) {
        entry.pixels += pixels;
        return;
      }
    }
    entries_.push_back({colour, pixels});
  }

  // Adds every entry of the other tally, in its order.
  void AddAll(const ColourTally& other) {
    for (const ColourCount& entry : other) Add(entry.colour, entry.pixels);
  }

  // Empties the tally; the room it took stays, so a tally cleared and
  // refilled cell after cell allocates only for the largest.
  void Clear() { entries_.clear(); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const ColourCount& operator[](size_t k) const { return entries_[k]; }
  const ColourCount* begin() const { return entries_.data(); }
  const ColourCount* end() const { return entries_.data() + entries_.size(); }

 private:
  std::vector<ColourCount> entries_;
};

}  // namespace tiles

#endif  // TILES_COLOUR_TALLY_H_
