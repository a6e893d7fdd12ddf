#include "sprites/sprite_writer.h"

#include "common/text_format.h"
#include "sprites/byte_column.h"

namespace sprites {

using common::Decimal;
using common::Status;

namespace {

constexpr char kLineStart[] = "\tdb\t";  // of the height and length lines

void ReportWrongColour(common::Colour colour, int x, int y,
                       common::Console* console) {
  console->Line("wrong color " + common::Hexadecimal(colour) + " at " +
                Decimal(x) + "," + Decimal(y));
  console->WaitForEnter();
}

}  // namespace

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool FitsLabel(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) ||
         c == '_' || c == '.';
}

}  // namespace

void AppendLabel(std::string* line, std::string_view set_name, int index) {
  if (!set_name.empty() && (IsDigit(set_name[0]) || set_name[0] == '.')) {
    line->push_back('_');
  }
  for (char c : set_name) line->push_back(FitsLabel(c) ? c : '_');
  line->push_back('_');
  std::string digits = Decimal(index);
  line->append(index < 1000 ? common::RightAligned(digits, 3, "0") : digits);
}

std::string SizeLine(const SpriteExtent& extent) {
  return Decimal(extent.height) + "x" + Decimal(extent.width);
}

Status WriteSprite(const common::Image& image, const SpriteExtent& extent,
                   const common::RunOptions& options, std::string_view set_name,
                   common::OutputFile* output, common::Console* console,
                   common::DataLine* line) {
  std::string label;
  AppendLabel(&label, set_name, extent.index);
  output->WriteLine(label);
  if (options.high) {
    output->WriteLine(kLineStart + Decimal(extent.outputRows()) + "\t;high");
  }
  if (options.length) {
    output->WriteLine(kLineStart + Decimal(extent.byteColumns()) + "\t;len");
  }

  const int byte_columns = extent.byteColumns();
  // One row's pairs: the widest row a trimmed width can reach.
  BytePair pairs[(common::kMaxImageSide + kPixelsPerByte) / kPixelsPerByte];
  for (int r = extent.firstOutputRow; r < extent.height; ++r) {
    const int y = extent.top + r;
    int wrong_x;
    if (!EncodeByteColumns(image, y, byte_columns, options.andOr, pairs,
                           &wrong_x)) {
      ReportWrongColour(image.PixelColour(wrong_x, y), wrong_x, y, console);
      return Status::kWrongColour;
    }
    line->Start();
    for (int k = 0; k < byte_columns; ++k) {
      line->Add(pairs[k].mask);
      line->Add(pairs[k].graphic);
    }
    output->WriteLine(line->Text());
  }
  return Status::kOk;
}

}  // namespace sprites
