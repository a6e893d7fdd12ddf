#include "common/png_format.h"

#include <algorithm>
#include <cstdlib>

namespace common {

int GreyStep(int depth) { return 255 / ((1 << depth) - 1); }

namespace {

constexpr size_t kFirstSlots = 1024;
constexpr int kMostEntries = 256;

uint32_t KeyOf(Colour colour, uint8_t alpha) {
  return colour | static_cast<uint32_t>(alpha) << 24;
}

size_t SlotOf(uint32_t key, size_t slots) {
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & (slots - 1);
}

uint8_t EntryAlpha(const PngFormat& format, size_t entry) {
  return entry < format.paletteAlpha.size() ? format.paletteAlpha[entry] : 255;
}

// Calls visit(colour, alpha) for every pixel, row by row, while it returns
// true; false when it returned false.
template <typename Visit>
bool EveryPixel(const Image& image, Visit&& visit) {
  const int bytes = image.bytesPerPixel();
  const bool has_alpha = bytes == Image::kRgbAlphaBytes;
  for (int y = 0; y < image.height(); ++y) {
    const uint8_t* pixel = image.Row(y);
    for (int x = 0; x < image.width(); ++x, pixel += bytes) {
      const uint8_t alpha = has_alpha ? pixel[Image::kAlpha] : 255;
      if (!visit(Image::StoredColour(pixel), alpha)) return false;
    }
  }
  return true;
}

// The least bit depth of a grey sample that holds the 8-bit grey v: 1, 2 or
// 4 when v is one of their levels, 8 otherwise.
int GreyDepth(int v) {
  for (int depth = 1; depth < 8; depth *= 2) {
    if (v % GreyStep(depth) == 0) return depth;
  }
  return 8;
}

// A sample of the file's transparency key as the converters read it: the
// high byte of a 16-bit sample, a grey level below 8 bits stretched.
int KeyEightBits(const PngFormat& sheet, uint16_t sample) {
  if (sheet.bitDepth == 16) return sample >> 8;
  if (sheet.bitDepth < 8) return sample * GreyStep(sheet.bitDepth);
  return sample;
}

// Whether the key colour (8 bits a sample) still marks exactly the fully
// transparent pixels.
bool KeyHolds(const Image& image, Colour key) {
  return EveryPixel(image, [key](Colour colour, uint8_t alpha) {
    return (alpha == 0) == (colour == key);
  });
}

// The sheet's own palette, with what the repaired pixels add to it; false
// when they need more than 256 entries.
bool PaletteFormat(const Image& image, bool keep_transparency,
                   PngFormat* format) {
  PaletteIndex index(*format, keep_transparency);
  const bool held = EveryPixel(image, [&](Colour colour, uint8_t alpha) {
    if (index.Of(colour, alpha) != PaletteIndex::kNoEntry) return true;
    if (format->palette.size() == kMostEntries) return false;
    if (alpha != 255) {
      format->paletteAlpha.resize(format->palette.size(), 255);
      format->paletteAlpha.push_back(alpha);
    }
    format->palette.push_back(colour);
    index.Forget();
    return true;
  });
  if (!held) return false;
  int depth = format->bitDepth;
  while ((size_t{1} << depth) < format->palette.size()) depth *= 2;
  format->bitDepth = depth;
  return true;
}

// Grey samples of the least depth, at least the sheet's, that hold every
// grey; false when some colour is not a grey.
bool GreyFormat(const Image& image, const PngFormat& sheet, PngFormat* format) {
  int depth = std::min(sheet.bitDepth, 8);
  const bool grey = EveryPixel(image, [&depth](Colour colour, uint8_t) {
    const int v = RedOf(colour);
    if (GreenOf(colour) != v || BlueOf(colour) != v) {
      return false;
    }
    depth = std::max(depth, GreyDepth(v));
    return true;
  });
  if (!grey) return false;
  format->colourType = PngFormat::kGrey;
  format->bitDepth = depth;
  if (sheet.colourType == PngFormat::kGreyAlpha) {
    format->colourType = PngFormat::kGreyAlpha;
    format->bitDepth = 8;
  } else if (sheet.hasKey) {
    const int key = KeyEightBits(sheet, sheet.keyRed);
    if (KeyHolds(image, ColourFrom(key, key, key))) {
      format->hasKey = true;
      format->keyRed = format->keyGreen = format->keyBlue =
          static_cast<uint16_t>(key / GreyStep(depth));
    } else {
      format->colourType = PngFormat::kGreyAlpha;
      format->bitDepth = 8;
    }
  }
  return true;
}

}  // namespace

PaletteIndex::PaletteIndex(const PngFormat& format, bool keep_transparency)
    : format_(format),
      keepTransparency_(keep_transparency),
      slots_(kFirstSlots, 0) {}

int PaletteIndex::Of(Colour colour, uint8_t alpha) {
  const uint32_t key = KeyOf(colour, alpha);
  for (size_t slot = SlotOf(key, slots_.size());;
       slot = (slot + 1) & (slots_.size() - 1)) {
    const uint64_t entry = slots_[slot];
    if (entry == 0) break;
    if (static_cast<uint32_t>(entry >> 32) == key) {
      return static_cast<int>(entry & 0xFFFFFFFFu) - 2;
    }
  }
  const int index = Search(colour, alpha);
  Remember(key, index);
  return index;
}

void PaletteIndex::Forget() {
  std::fill(slots_.begin(), slots_.end(), 0);
  used_ = 0;
}

int PaletteIndex::Search(Colour colour, uint8_t alpha) const {
  int best = kNoEntry;
  int best_distance = 0;
  for (size_t i = 0; i < format_.palette.size(); ++i) {
    if (format_.palette[i] != colour) continue;
    const int entry_alpha = EntryAlpha(format_, i);
    if (keepTransparency_ && (entry_alpha == 0) != (alpha == 0)) continue;
    const int distance = std::abs(entry_alpha - alpha);
    if (best == kNoEntry || distance < best_distance) {
      best = static_cast<int>(i);
      best_distance = distance;
    }
  }
  return best;
}

void PaletteIndex::Remember(uint32_t key, int index) {
  if (2 * (used_ + 1) > slots_.size()) {
    std::vector<uint64_t> old(2 * slots_.size(), 0);
    old.swap(slots_);
    used_ = 0;
    for (uint64_t entry : old) {
      if (entry != 0) {
        Remember(static_cast<uint32_t>(entry >> 32),
                 static_cast<int>(entry & 0xFFFFFFFFu) - 2);
      }
    }
  }
  size_t slot = SlotOf(key, slots_.size());
  while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
  // Index + 2: kNoEntry is remembered too, and 0 marks an empty slot.
  slots_[slot] =
      static_cast<uint64_t>(key) << 32 | static_cast<uint32_t>(index + 2);
  ++used_;
}

PngFormat FormatToStore(const Image& image, const PngFormat& sheet,
                        bool keep_transparency) {
  PngFormat format;
  format.interlaced = sheet.interlaced;
  if (sheet.colourType == PngFormat::kPalette) {
    format.colourType = PngFormat::kPalette;
    format.bitDepth = sheet.bitDepth;
    format.palette = sheet.palette;
    format.paletteAlpha = sheet.paletteAlpha;
    if (PaletteFormat(image, keep_transparency, &format)) return format;
    format = PngFormat();
    format.interlaced = sheet.interlaced;
  }
  const bool grey_sheet = sheet.colourType == PngFormat::kGrey ||
                          sheet.colourType == PngFormat::kGreyAlpha;
  if (grey_sheet && GreyFormat(image, sheet, &format)) return format;
  // RGB, 8 bits a sample, with the sheet's alpha.
  format.bitDepth = 8;
  format.colourType = PngFormat::kRgb;
  if (image.bytesPerPixel() != Image::kRgbAlphaBytes) return format;
  format.colourType = PngFormat::kRgbAlpha;
  if (sheet.hasKey) {
    const Colour key = ColourFrom(KeyEightBits(sheet, sheet.keyRed),
                                  KeyEightBits(sheet, sheet.keyGreen),
                                  KeyEightBits(sheet, sheet.keyBlue));
    if (KeyHolds(image, key)) {
      format.colourType = PngFormat::kRgb;
      format.hasKey = true;
      format.keyRed = static_cast<uint16_t>(RedOf(key));
      format.keyGreen = static_cast<uint16_t>(GreenOf(key));
      format.keyBlue = static_cast<uint16_t>(BlueOf(key));
    }
  }
  return format;
}

}  // namespace common
