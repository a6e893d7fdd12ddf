// The sprite data writer: a sprite's lines in the output file, its label
// line, the optional height and length lines and one data line of byte
// pairs per written row; and the size line the console shows for it.
#ifndef SPRITES_SPRITE_WRITER_H_
#define SPRITES_SPRITE_WRITER_H_

#include <string>
#include <string_view>

#include "common/data_line.h"
#include "common/output_file.h"
#include "common/run_options.h"
#include "sprites/byte_column.h"
#include "sprites/sprite_scanner.h"

namespace sprites {

// Appends the label: the set name, "_" and the index (three zero-filled
// digits below 1000, every digit from 1000 on, so that labels stay
// distinct). Every byte of the set name other than A-Z, a-z, 0-9, "_" and
// "." becomes "_", and a leading "_" goes before a name that would begin
// with a digit or ".", so that assemblers take the label.
void AppendLabel(std::string* line, std::string_view set_name, int index);

// The console line naming a sprite's height (before the top trim) and
// width: "16x24".
std::string SizeLine(const SpriteExtent& extent);

// Writes the lines that open the sprite's block: its label line, then with
// high its height line (the rows written) and with length its length line
// (the byte columns).
void WriteSpriteHead(const SpriteExtent& extent,
                     const common::RunOptions& options,
                     std::string_view set_name, common::OutputFile* output);

// Writes one data line of the pairs of a row, leftmost byte column first.
// *line is scratch space, reused from row to row, with room for two byte
// texts a pair.
void WriteDataLine(const BytePair* pairs, int count, common::DataLine* line,
                   common::OutputFile* output);

}  // namespace sprites

#endif  // SPRITES_SPRITE_WRITER_H_
