// The repair of one cell as the screen judges it, worked out pixel by pixel
// over every pair of the cell's colours: what the repair's tests and its
// figures compare the repair with. Slow and plain on purpose.
#ifndef CHECK_SCREEN_REFERENCE_H_
#define CHECK_SCREEN_REFERENCE_H_

#include "common/colour.h"
#include "tiles/cell_analysis.h"

namespace check_test {

using common::Colour;

struct CellRepair {
  Colour first = 0;   // kept, the one met first first
  Colour second = 0;  // the same as first when one colour is kept
  double screen = 0;  // screen difference, in units of check::Distance
  double file = 0;    // change in the file, in the same units
  tiles::CellPixels to = {};
};

// Of every pair of the cell's colours and every single one: each pixel made
// the kept colour of nearer screen colour (the cell bright when a kept
// colour is), of two as near the one nearer in the file, then the first; the
// least screen difference, then the least change in the file, then the pair
// met first.
CellRepair BestOnScreen(const tiles::CellPixels& pixels);

// The rule of the file alone, the repair's rule before it looked at the
// screen: of every pair of two of the cell's colours, each pixel made the
// nearer in the file (the first when as near), the least change in the file,
// then the pair met first.
CellRepair BestInFile(const tiles::CellPixels& pixels);

// How far the cell after, as its attribute shows it, is from the cell
// before with each pixel shown alone (its own colour bits at its own
// brightness): summed over the pixels, in units of check::Distance.
double ScreenDifference(const tiles::CellPixels& before,
                        const tiles::CellPixels& after);

// Whether the cell after shows one screen colour where the cell before,
// each pixel shown alone, showed more.
bool Collapsed(const tiles::CellPixels& before, const tiles::CellPixels& after);

}  // namespace check_test

#endif  // CHECK_SCREEN_REFERENCE_H_
