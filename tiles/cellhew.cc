/*
 * Builds Cellhew's one constant Program for the run sequence: its output extension, its header
 * text, its drop-window texts with a usage line, and ConvertTiles as its work.
 */
#include "tiles/cellhew.h"

#include <iterator>

#include "tiles/tile_conversion.h"

namespace tiles {
namespace {

constexpr common::PlacedText kTexts[] = {
    {60, 10, "Tessmara"},
    {10, 25, "made for 8-bit game makers"},
    {10, 50, "Usage: Cellhew.exe filename.png"},
    {90, 180, "drop tile set here"},
};

constexpr common::Program kCellhew = {
    ".inc",
    ";tileset: ",
    {kTexts, std::size(kTexts), nullptr, 0, "cellhew filename.png"},
    ConvertTiles,
};

}  // namespace

// Returns a reference to namespace-scope constant data, so it stays valid for the whole run.
const common::Program& Cellhew() { return kCellhew; }

}  // namespace tiles
