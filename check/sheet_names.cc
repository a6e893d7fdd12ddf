#include "check/sheet_names.h"

#include <cctype>

namespace check {

namespace {

// Cuts end, which is lower case, off the text when the text ends so in
// any case: true when it did.
bool CutEnding(std::string* text, const std::string& end) {
  if (text->size() < end.size()) return false;
  const size_t at = text->size() - end.size();
  for (size_t i = 0; i < end.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>((*text)[at + i])) != end[i]) {
      return false;
    }
  }
  text->resize(at);
  return true;
}

}  // namespace

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RepairedSheetPath(const std::string& sheet) {
  std::string name = sheet;
  CutEnding(&name, ".png");
  if (!CutEnding(&name, ".tiles")) CutEnding(&name, ".sprites");
  return name + ".fixed.png";
}

bool DroppedAsSprites(const std::string& path, bool sprites_ticked) {
  std::string name = path;
  return CutEnding(&name, ".sprites.png") || sprites_ticked;
}

}  // namespace check
