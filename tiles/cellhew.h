// Cellhew, the tile converter, as the run sequence takes it: its output
// extension and header, its drop window's texts, and the tile conversion.
#ifndef TILES_CELLHEW_H_
#define TILES_CELLHEW_H_

#include "common/run.h"

namespace tiles {

const common::Program& Cellhew();

}  // namespace tiles

#endif  // TILES_CELLHEW_H_
