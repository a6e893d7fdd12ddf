// What the watch and sheetcheck's drop window read from a sheet's name, or
// make of it: the name without its folders, where the repair key writes,
// and the kind a dropped sheet is checked as.
#ifndef CHECK_SHEET_NAMES_H_
#define CHECK_SHEET_NAMES_H_

#include <string>

namespace check {

// The file name of a path, without its folders ("/" and "\").
std::string FileNameOf(const std::string& path);

// Where the repair key writes: the sheet's path without ".png" and a kind
// ending (".tiles", ".sprites"), in any case, then ".fixed.png".
std::string RepairedSheetPath(const std::string& sheet);

// The kind a dropped sheet is checked as: sprites for a name ending in
// ".sprites.png" (any case) or with the sprites box ticked, else tiles.
bool DroppedAsSprites(const std::string& path, bool sprites_ticked);

}  // namespace check

#endif  // CHECK_SHEET_NAMES_H_
