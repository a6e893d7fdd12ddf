// Micro-benchmarks of the converters' hot paths, on the benchmark's own
// sheets: reading cell pixels, cell analysis and encoding, the tile writer,
// byte-column encoding and byte-pair formatting; and of the checker's
// repair: the search of one cell's pair and the repair of a sheet. PNG
// decoding of the same sheet is measured alongside for scale. Rates are per
// pixel (items) or per output byte (bytes).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/sheets.h"
#include "check/report.h"
#include "check/tile_check.h"
#include "check/tile_repair.h"
#include "common/data_line.h"
#include "common/output_file.h"
#include "common/platform.h"
#include "common/png_decoder.h"
#include "common/run_options.h"
#include "common/text_format.h"
#include "sprites/byte_column.h"
#include "sprites/sprite_pass.h"
#include "sprites/sprite_scanner.h"
#include "sprites/sprite_writer.h"
#include "testing/test_util.h"
#include "tiles/cell_analysis.h"
#include "tiles/cell_encoder.h"
#include "tiles/cell_pass.h"
#include "tiles/tile_writer.h"

namespace {

constexpr int kTileSide = 2048;

// Built once: generating a sheet costs far more than what is measured.
const common::Image& TileImage() {
  static const common::Image* image = [] {
    auto* made = new common::Image;
    bench::ToImage(bench::TileSheet(kTileSide, kTileSide), made);
    return made;
  }();
  return *image;
}

const common::Image& SpriteImage() {
  static const common::Image* image = [] {
    auto* made = new common::Image;
    bench::ToImage(bench::SpriteSheet(bench::kTallestSpriteSheet), made);
    return made;
  }();
  return *image;
}

int64_t Pixels(const common::Image& image) {
  return static_cast<int64_t>(image.width()) * image.height();
}

void BM_ReadCellPixels(benchmark::State& state) {
  const common::Image& image = TileImage();
  tiles::CellPixels pixels;
  for (auto _ : state) {
    for (int cy = 0; cy < image.height() / 8; ++cy) {
      for (int cx = 0; cx < image.width() / 8; ++cx) {
        tiles::ReadCellPixels(image, cx, cy, &pixels);
        benchmark::DoNotOptimize(pixels);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * Pixels(image));
}
BENCHMARK(BM_ReadCellPixels)->Unit(benchmark::kMillisecond);

// The whole cell pass: read, analyse and encode every cell into the tables.
void BM_CellPass(benchmark::State& state) {
  const common::Image& image = TileImage();
  const tiles::CellGrid grid = tiles::CellGridOf(image);
  tiles::CellTables tables(grid.cellsAcross, grid.cellsDown);
  for (auto _ : state) {
    const bool every_cell_fits = tiles::RunCellPass(
        image, &tables, [](const tiles::CellVisit& cell) { return cell.fits; });
    if (!every_cell_fits) {
      state.SkipWithError("sheet cell of more than two colours");
      return;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Pixels(image));
}
BENCHMARK(BM_CellPass)->Unit(benchmark::kMillisecond);

// Analysis and encoding alone, on one cell already read: one or two colours.
void BM_AnalyseAndEncodeCell(benchmark::State& state) {
  const common::Image& image = TileImage();
  tiles::CellTables tables(1, 1);
  tiles::CellPixels pixels;
  // Cell 0 of row 0 and its right neighbour differ in kind on the sheet;
  // search for a cell of the asked number of colours.
  tiles::ColourTally colours;
  tiles::ColourPair pair;
  for (int cx = 0;; ++cx) {
    tiles::ReadCellPixels(image, cx, 0, &pixels);
    tiles::AnalyseCell(pixels, &colours, &pair);
    if (static_cast<int64_t>(colours.size()) == state.range(0)) break;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(tiles::AnalyseCell(pixels, &colours, &pair));
    tiles::EncodeCell(0, 0, pixels, pair, &tables);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * tiles::kCellPixels);
}
BENCHMARK(BM_AnalyseAndEncodeCell)->Arg(1)->Arg(2);

// The writing pass of a whole sheet into /dev/null: formatting and the
// output file's buffer and writes.
void BM_TileWriter(benchmark::State& state) {
  const common::Image& image = TileImage();
  const int across = image.width() / 8, down = image.height() / 8;
  tiles::CellTables tables(across, down);
  for (int cy = 0; cy < down; ++cy) {
    for (int cx = 0; cx < across; ++cx) {
      tables.Attribute(cx, cy) = static_cast<uint8_t>(cx * 7 + cy);
      for (int r = 0; r < 8; ++r) {
        tables.PixelByte(cx, cy * 8 + r) = static_cast<uint8_t>(cx + r * 31);
      }
    }
  }
  const int64_t tiles_count = static_cast<int64_t>(across / 2) * (down / 2);
  for (auto _ : state) {
    common::OutputFile output(common::SystemWorld());
    output.Create("/dev/null");
    tiles::WriteTiles(tables, across / 2, down / 2, &output);
    output.Close();
  }
  state.SetItemsProcessed(state.iterations() * Pixels(image));
  // Three lines a tile: 16 + 16 + 4 byte texts with their separators.
  state.SetBytesProcessed(state.iterations() * tiles_count * (69 + 69 + 21));
}
BENCHMARK(BM_TileWriter)->Unit(benchmark::kMillisecond);

// Every byte column of every sprite row of the sprite sheet.
void BM_EncodeByteColumn(benchmark::State& state) {
  const common::Image& image = SpriteImage();
  const bool and_or = state.range(0) != 0;
  for (auto _ : state) {
    for (int y = 0; y < image.height(); ++y) {
      for (int left = 0; left + 8 <= image.width(); left += 8) {
        sprites::BytePair pair;
        // Marker rows hold one green pixel in column 0 and stop early.
        benchmark::DoNotOptimize(
            sprites::EncodeByteColumn(image, left, y, and_or, &pair));
        benchmark::DoNotOptimize(pair);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * Pixels(image));
}
BENCHMARK(BM_EncodeByteColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same, a whole row at a time, as the sprite converter encodes.
void BM_EncodeRow(benchmark::State& state) {
  const common::Image& image = SpriteImage();
  const bool and_or = state.range(0) != 0;
  const int columns = image.width() / 8;
  std::vector<sprites::BytePair> pairs(static_cast<size_t>(columns));
  for (auto _ : state) {
    for (int y = 0; y < image.height(); ++y) {
      // Marker rows hold one green pixel in column 0 and stop at once.
      benchmark::DoNotOptimize(
          sprites::EncodeRow(image, y, columns, and_or, pairs.data()));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * Pixels(image));
}
BENCHMARK(BM_EncodeRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Formatting one data line of 32 byte pairs, the sprite sheet's widest, the
// way the writers do: through the data-line builder.
void BM_BytePairFormatting(benchmark::State& state) {
  common::DataLine line(2 * 32);
  uint8_t value = 0;
  for (auto _ : state) {
    line.Start();
    for (int k = 0; k < 2 * 32; ++k) line.Add(value++);
    benchmark::DoNotOptimize(line.Text().data());
  }
  state.SetBytesProcessed(state.iterations() * (4 + 32 * 8 - 1));
}
BENCHMARK(BM_BytePairFormatting);

// The sprite writer over the whole sprite sheet into /dev/null: scanning,
// encoding, formatting and writing, without the console's size lines.
void BM_SpriteWriter(benchmark::State& state) {
  const common::Image& image = SpriteImage();
  common::RunOptions options;
  common::DataLine line(2 * static_cast<size_t>(image.width() / 8));
  for (auto _ : state) {
    common::OutputFile output(common::SystemWorld());
    output.Create("/dev/null");
    const bool every_pixel_fits = sprites::RunSpritePass(
        image, options,
        [&](const sprites::SpriteExtent& extent) {
          sprites::WriteSpriteHead(extent, options, "sheet", &output);
        },
        [&](const sprites::SpriteRow& row) {
          if (row.wrongX != sprites::kNoWrongPixel) return false;
          sprites::WriteDataLine(row.pairs, row.extent.byteColumns(), &line,
                                 &output);
          return true;
        });
    if (!every_pixel_fits) {
      state.SkipWithError("sheet pixel of no class");
      return;
    }
    output.Close();
  }
  state.SetItemsProcessed(state.iterations() * Pixels(image));
}
BENCHMARK(BM_SpriteWriter)->Unit(benchmark::kMillisecond);

// PNG decoding of the tile sheet, the part of a run no converter can avoid.
void BM_DecodeTileSheet(benchmark::State& state) {
  std::string file = testing_util::EncodePng(bench::RgbLayout(
      bench::TileSheet(kTileSide, kTileSide), state.range(0) != 0));
  for (auto _ : state) {
    common::Image image;
    common::DecodePng(reinterpret_cast<const uint8_t*>(file.data()),
                      file.size(), &image);
    benchmark::DoNotOptimize(image.Row(0));
  }
  state.SetItemsProcessed(state.iterations() * kTileSide * kTileSide);
}
BENCHMARK(BM_DecodeTileSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The search of the pair a cell keeps, on cells of the given number of
// colours from the anti-aliased sheet (3 to 12) or the noise sheet (64).
void BM_PairSearch(benchmark::State& state) {
  const int colours = static_cast<int>(state.range(0));
  const bench::Sheet sheet = colours == 64
                                 ? bench::NoiseTileSheet(256, 256)
                                 : bench::AntiAliasedTileSheet(1024, 1024);
  common::Image image;
  bench::ToImage(sheet, &image);
  std::vector<tiles::ColourTally> cells;
  tiles::RunCellPass(image, nullptr, [&](const tiles::CellVisit& cell) {
    if (static_cast<int>(cell.colours.size()) == colours) {
      cells.push_back(cell.colours);
    }
    return cells.size() < 1000;
  });
  if (cells.empty()) {
    state.SkipWithError("no cell of that many colours");
    return;
  }
  check::PairSearch search;
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(search.Find(cells[next]));
    next = (next + 1) % cells.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PairSearch)->Arg(3)->Arg(6)->Arg(12)->Arg(64);

// The repair of a 2048 x 2048 sheet of an anti-aliased edge in every cell,
// after its check: the search and the repaired pixels, into a copy.
void BM_RepairTiles(benchmark::State& state) {
  common::Image image;
  bench::ToImage(bench::AntiAliasedTileSheet(kTileSide, kTileSide), &image);
  check::Report report;
  check::CheckTiles(image, &report, nullptr);
  common::Image repaired;
  repaired.CopyFrom(image);
  std::vector<check::Repair> repairs;
  for (auto _ : state) {
    repairs.clear();
    check::RepairTiles(image, report, &repaired, &repairs);
  }
  state.SetItemsProcessed(state.iterations() * Pixels(image));
}
BENCHMARK(BM_RepairTiles)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
