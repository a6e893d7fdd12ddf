/*
 * Formats the text of each sprite. The label is built from the set name and index, and the console
 * line shows height x width. The head writes the label and the optional height and length lines,
 * and each data line holds mask then graphic for every byte column.
 */
#include "sprites/sprite_writer.h"

#include "common/text_format.h"

namespace sprites {

using common::Decimal;

namespace {

constexpr char kLineStart[] = "\tdb\t";  // of the height and length lines

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool FitsLabel(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) ||
         c == '_' || c == '.';
}

}  // namespace

void AppendLabel(std::string* line, std::string_view set_name, int index) {
  // The test looks at the raw first byte, so "-x" gets no extra '_', because its hyphen already
  // becomes one.
  if (!set_name.empty() && (IsDigit(set_name[0]) || set_name[0] == '.')) {
    line->push_back('_');
  }
  for (char c : set_name) line->push_back(FitsLabel(c) ? c : '_');
  line->push_back('_');
  std::string digits = Decimal(index);
  // For example, 7 gives "007" and 1234 stays "1234".
  line->append(index < 1000 ? common::RightAligned(digits, 3, "0") : digits);
}

std::string SizeLine(const SpriteExtent& extent) {
  return Decimal(extent.height) + "x" + Decimal(extent.width);
}

void WriteSpriteHead(const SpriteExtent& extent,
                     const common::RunOptions& options,
                     std::string_view set_name, common::OutputFile* output) {
  std::string label;
  AppendLabel(&label, set_name, extent.index);
  output->WriteLine(label);
  if (options.high) {
    output->WriteLine(kLineStart + Decimal(extent.outputRows()) + "\t;high");
  }
  if (options.length) {
    output->WriteLine(kLineStart + Decimal(extent.byteColumns()) + "\t;len");
  }
}

void WriteDataLine(const BytePair* pairs, int count, common::DataLine* line,
                   common::OutputFile* output) {
  line->Start();
  for (int k = 0; k < count; ++k) {
    line->Add(pairs[k].mask);
    line->Add(pairs[k].graphic);
  }
  output->WriteLine(line->Text());
}

}  // namespace sprites
