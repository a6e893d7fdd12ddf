// The JSON document of a check: it parses, carries the agreed keys in every
// entry, lists every pixel of a run, and survives a path of any bytes.
#include "check/json_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "check/sprite_check.h"
#include "check/test_sheet.h"
#include "check/tile_check.h"
#include "sprites/test_sheets.h"

namespace check {
namespace {

using check_test::TestSheet;
using nlohmann::json;

// Checks with default options, writes the JSON under the given path, requires the closing line
// end, and parses the document.
json Document(const TestSheet& sheet, SheetKind kind,
              const std::string& path = "sheet.png") {
  common::Image image;
  Report report;
  check_test::CheckSheet(sheet, kind, {}, &image, &report);
  std::ostringstream out;
  WriteJsonReport(report, image, path, out);
  EXPECT_EQ(out.str().back(), '\n');
  return json::parse(out.str());  // throws, failing the test, when broken
}

// Sorted, so key sets compare without regard to the order the writer set them.
std::vector<std::string> Keys(const json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) {
    keys.push_back(it.key());
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

using Keyset = std::vector<std::string>;

// Cell 0, 0 gets one white and one red pixel among 62 black. The red cell at 8, 8 with a dark blue
// pixel gives a brightness warning at row 1, column 1. Alpha 0 at 3, 12 gives a transparent
// warning in cell row 1.
TEST(JsonReport, TileSheet) {
  TestSheet sheet(16, 16, 0);
  sheet.At(1, 1) = 0xFFFFFF;
  sheet.At(2, 1) = 0x0000FF;
  sheet.Fill(8, 8, 8, 8, check_test::ColourFrom(255, 0, 0));
  sheet.At(9, 9) = check_test::ColourFrom(0, 0, 170);
  sheet.AlphaAt(3, 12) = 0;
  const json doc = Document(sheet, SheetKind::kTiles);
  EXPECT_EQ(Keys(doc),
            (Keyset{"errors", "height", "kind", "sheet", "warnings", "width"}));
  EXPECT_EQ(doc["sheet"], "sheet.png");
  EXPECT_EQ(doc["kind"], "tiles");
  EXPECT_EQ(doc["width"], 16);
  EXPECT_EQ(doc["height"], 16);
  ASSERT_EQ(doc["errors"].size(), 1u);
  const json& error = doc["errors"][0];
  // The colours error carries cell row and column but no x or y.
  EXPECT_EQ(Keys(error),
            (Keyset{"cellColumn", "cellRow", "colours", "problem"}));
  EXPECT_EQ(error["problem"], "colours");
  EXPECT_EQ(error["cellRow"], 0);
  EXPECT_EQ(error["cellColumn"], 0);
  EXPECT_EQ(error["colours"], json::parse(R"([{"rgb": "#000000", "pixels": 62},
                            {"rgb": "#FFFFFF", "pixels": 1},
                            {"rgb": "#FF0000", "pixels": 1}])"));
  ASSERT_EQ(doc["warnings"].size(), 2u);
  EXPECT_EQ(doc["warnings"][0]["problem"], "brightness");
  EXPECT_EQ(doc["warnings"][0]["cellRow"], 1);
  EXPECT_EQ(doc["warnings"][0]["cellColumn"], 1);
  EXPECT_EQ(doc["warnings"][1]["problem"], "transparent");
  EXPECT_EQ(doc["warnings"][1]["colours"],
            json::parse(R"([{"rgb": "#000000", "pixels": 1}])"));
}

// The run at x 1-2 on row 0 becomes two entries, each with its own x. The pixel on row 2 belongs
// to sprite 1.
TEST(JsonReport, SpriteSheetListsEveryPixel) {
  TestSheet sheet(20, 3, 0);
  sheet.colours = sprites_test::SheetPixels({
      "DYYEEEEEEEEEEEEEEEDE",
      "MEEEEEEEEEEEEEEEEEEE",
      "EEEYEEEEEEEEEEEEEEEE",
  });
  const json doc = Document(sheet, SheetKind::kSprites);
  EXPECT_EQ(doc["kind"], "sprites");
  EXPECT_EQ(doc["errors"], json::parse(R"([
      {"problem": "colour", "x": 1, "y": 0, "sprite": 0, "rgb": "#FFFF00"},
      {"problem": "colour", "x": 2, "y": 0, "sprite": 0, "rgb": "#FFFF00"},
      {"problem": "colour", "x": 3, "y": 2, "sprite": 1, "rgb": "#FFFF00"}])"));
  ASSERT_EQ(doc["warnings"].size(), 1u);
  // Columns x 16-19 of the 20-wide sheet lie past the last byte column and hold one pixel that is
  // not empty.
  EXPECT_EQ(doc["warnings"][0],
            json::parse(R"({"problem": "columns-not-encoded", "sprite": 0,
                            "x": 16, "y": 0, "width": 4, "height": 1,
                            "pixels": 1})"));
}

// A valid two-byte sequence, quotes and a backslash come back unchanged through escaping. 0xFF and
// a lone 0xE9 each become U+FFFD (EF BF BD).
TEST(JsonReport, PathsOfAnyBytes) {
  const TestSheet sheet(8, 8, 0);
  EXPECT_EQ(
      Document(sheet, SheetKind::kTiles, "h\xC3\xA9ros \"1\"\\.png")["sheet"],
      "h\xC3\xA9ros \"1\"\\.png");
  // Bytes that are no UTF-8 become U+FFFD.
  EXPECT_EQ(Document(sheet, SheetKind::kTiles, "a\xFF\xE9.png")["sheet"],
            "a\xEF\xBF\xBD\xEF\xBF\xBD.png");
}

// With nothing found, both lists are still present, as empty arrays.
TEST(JsonReport, NothingFound) {
  const json doc = Document(TestSheet(16, 16, 0), SheetKind::kTiles);
  EXPECT_EQ(doc["errors"], json::array());
  EXPECT_EQ(doc["warnings"], json::array());
}

}  // namespace
}  // namespace check
