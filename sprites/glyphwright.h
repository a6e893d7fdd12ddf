// Glyphwright, the sprite converter, as the run sequence takes it: its
// output extension and header, its drop window's texts and option boxes,
// and the sprite conversion.
#ifndef SPRITES_GLYPHWRIGHT_H_
#define SPRITES_GLYPHWRIGHT_H_

#include "common/run.h"

namespace sprites {

const common::Program& Glyphwright();

}  // namespace sprites

#endif  // SPRITES_GLYPHWRIGHT_H_
