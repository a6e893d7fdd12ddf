/*
 * Describes the sprite converter for the shared run sequence as one constant. It holds the output
 * extension .a80, the ;spriteset: header, the texts of the drop window, one option box per flag
 * tied by a member pointer to the RunOptions field it sets, the usage line, and ConvertSprites as
 * the conversion. Glyphwright() hands out a reference to this constant, which stays valid for the
 * whole run because it has static storage.
 */
#include "sprites/glyphwright.h"

#include <iterator>

#include "sprites/sprite_conversion.h"

namespace sprites {
namespace {

using common::RunOptions;

constexpr common::PlacedText kTexts[] = {
    {60, 10, "Vornakit"},
    {10, 25, "made for 8-bit game makers"},
    {10, 50, "Usage: Glyphwright.exe filename.png [flags]"},
    {10, 70, "flags: /height add sprite height to output"},
    {10, 90, "flags: /length add sprite length to output"},
    {10, 110, "flags: /cutup  trims the empty top edge"},
    {10, 130, "flags: /cutright trims the empty right edge"},
    {10, 150, "flags: /andor make classic masked pairs"},
    {90, 180, "drop sprite set here"},
};

// One box a flag, on the row of the flag's help line.
constexpr common::OptionBox kBoxes[] = {
    {{300, 70, 80, 20, "Height"}, &RunOptions::high},
    {{300, 90, 80, 20, "Length"}, &RunOptions::length},
    {{300, 110, 80, 20, "Cut Up"}, &RunOptions::cutUp},
    {{300, 130, 80, 20, "Cut Right"}, &RunOptions::cutRight},
    {{300, 150, 80, 20, "And Or"}, &RunOptions::andOr},
};

constexpr common::Program kGlyphwright = {
    ".a80",
    ";spriteset: ",
    {kTexts, std::size(kTexts), kBoxes, std::size(kBoxes),
     "glyphwright filename.png [/HIGH] [/LENGTH] [/CUTUP] [/CUTRIGHT] "
     "[/ANDOR]"},
    ConvertSprites,
};

}  // namespace

const common::Program& Glyphwright() { return kGlyphwright; }

}  // namespace sprites
