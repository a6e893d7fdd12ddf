/*
 * Turns a loaded sheet into its sprite blocks: RunSpritePass walks the sprites, each one's size
 * line goes to the console and its head to the output, and each encoded row becomes one data line.
 * The first row holding a pixel of no class is reported, waits for Enter and ends the pass, so
 * neither that row's line nor any later one is written.
 */
#include "sprites/sprite_conversion.h"

#include "common/text_format.h"
#include "sprites/sprite_pass.h"
#include "sprites/sprite_writer.h"

namespace sprites {

using common::Decimal;
using common::Status;

namespace {

void ReportWrongColour(const SpriteRow& row, common::Console* console) {
  console->Line("wrong color " + common::Hexadecimal(row.wrongColour) + " at " +
                Decimal(row.wrongX) + "," + Decimal(row.y));
  console->WaitForEnter();
}

}  // namespace

Status ConvertSprites(common::RunContext& context) {
  // Holds two byte texts for each of MostByteColumns(image) pairs, so one buffer serves every row
  // of every sprite.
  common::DataLine line(2 *
                        static_cast<size_t>(MostByteColumns(context.image)));
  const bool every_pixel_fits = RunSpritePass(
      context.image, context.options,
      [&context](const SpriteExtent& extent) {
        context.console->Line(SizeLine(extent));
        WriteSpriteHead(extent, context.options, context.setName,
                        context.output);
      },
      // A data line is written only once its whole row is encoded.
      [&context, &line](const SpriteRow& row) {
        if (row.wrongX != kNoWrongPixel) {
          ReportWrongColour(row, context.console);
          return false;
        }
        WriteDataLine(row.pairs, row.extent.byteColumns(), &line,
                      context.output);
        return true;
      });
  return every_pixel_fits ? Status::kOk : Status::kWrongColour;
}

}  // namespace sprites
