// The checker's run in memory: files in a memory world, exit statuses, the load
// failure lines, and the picture and the repaired sheet written, refused or
// failing.
#include "check/run_check.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>

#include "check/test_sheet.h"
#include "testing/memory_world.h"

namespace check {
namespace {

using check_test::TestSheet;
using common::ColourFrom;

// What one run left: its exit status and the text written to each stream.
struct Ran {
  int status;
  std::string out;
  std::string err;
};

class RunCheckTest : public testing::Test {
 protected:
  // Each sheet is 16 by 16, so four 8 by 8 cells. bad.png puts two extra colours into cell row 0,
  // column 0. warned.png only makes one pixel transparent, which gives a warning but no error.
  // text.png holds no PNG data. A create at full/p.png is refused, which the runs report as
  // permission denied.
  void SetUp() override {
    TestSheet good(16, 16, 0);
    world_.AddFile("good.png", good.Png());
    TestSheet bad(16, 16, 0);
    bad.At(1, 1) = 0xFFFFFF;
    bad.At(2, 2) = 0x0000FF;
    world_.AddFile("bad.png", bad.Png());
    TestSheet warned(16, 16, 0);
    warned.AlphaAt(0, 0) = 0;
    world_.AddFile("warned.png", warned.Png());
    world_.AddFile("text.png", "no picture\n");
    world_.RefuseCreate("full/p.png");
    // Dark, with a yellow pixel of no class and a transparent dark one.
    TestSheet sprites(8, 8, 0);
    sprites.At(3, 3) = 0x00FFFF;
    sprites.AlphaAt(4, 4) = 0;
    world_.AddFile("sprites.png", sprites.Png());
  }

  // Runs the checker on the fixture's world with fresh streams, so each call sees only its own
  // output.
  Ran Check(const std::vector<std::string>& parameters) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunSheetcheck(parameters, world_.world(), out, err);
    return {status, out.str(), err.str()};
  }

  testing_util::MemoryWorld world_;
};

// Warnings alone give 0 and errors give 1, with or without --json. An extra path after the sheet
// is a wrong parameter and gives 2.
TEST_F(RunCheckTest, ExitStatuses) {
  EXPECT_EQ(Check({"tiles", "good.png"}).status, 0);
  EXPECT_EQ(Check({"tiles", "warned.png"}).status, 0);
  EXPECT_EQ(Check({"tiles", "bad.png"}).status, 1);
  EXPECT_EQ(Check({"tiles", "bad.png", "--json"}).status, 1);
  EXPECT_EQ(Check({"sprites", "good.png"}).status, 0);
  EXPECT_EQ(Check({"tiles", "good.png", "/bogus"}).status, 2);
  EXPECT_EQ(Check({"--version"}).status, 0);
}

TEST_F(RunCheckTest, ImageThatCannotBeLoaded) {
  const struct {
    std::string path;
    std::string reason;
  } kCases[] = {{"text.png", "not a PNG file"},
                {"missing.png", "no such file"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    const std::string line =
        "Image could not be loaded: " + c.path + " (" + c.reason + ")\n";
    Ran console = Check({"tiles", c.path});
    EXPECT_EQ(console.status, 1);
    // The load failure counts as the sheet's one error in the summary line, and nothing goes to
    // err on the console.
    EXPECT_EQ(console.out, line + c.path + ": 1 error, 0 warnings\n");
    EXPECT_EQ(console.err, "");
    // With --json the line goes to standard error; the document still says
    // what happened, and why.
    Ran json = Check({"sprites", c.path, "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.err, line);
    // The JSON document still names the sheet and kind, with zero width and height and a
    // not-loaded error that carries the same reason.
    EXPECT_EQ(json.out, "{\"sheet\":\"" + c.path +
                            "\",\"kind\":\"sprites\",\"width\":0,\"height\":0,"
                            "\"errors\":[\n{\"problem\":\"not-loaded\","
                            "\"reason\":\"" +
                            c.reason + "\"}\n],\"warnings\":[]}\n");
  }
  // None of these runs asked for a picture, and none left one behind.
  EXPECT_EQ(world_.File("p.png"), nullptr);
}

TEST_F(RunCheckTest, DamagedImageDataIsAnError) {
  const std::string png = *world_.File("good.png");
  // Dropping the last 20 bytes leaves the PNG readable up to the cut, so the sheet loads but is
  // reported as damaged.
  world_.AddFile("cut.png", png.substr(0, png.size() - 20));
  Ran ran = Check({"tiles", "cut.png"});
  EXPECT_EQ(ran.status, 1);
  // rfind with position 0 only matches at the start, so the damage line must be the first line of
  // the report.
  EXPECT_EQ(ran.out.rfind("Image data is damaged, pixels after the damage "
                          "read black: cut.png\n",
                          0),
            0u)
      << ran.out;
}

TEST_F(RunCheckTest, Pictures) {
  Ran written = Check({"tiles", "bad.png", "--picture", "p.png"});
  EXPECT_EQ(written.status, 1);  // the sheet's error, not the picture
  ASSERT_NE(world_.File("p.png"), nullptr);
  // Bytes 1 to 3 of a PNG signature spell PNG.
  EXPECT_EQ(world_.File("p.png")->compare(1, 3, "PNG"), 0);
  Ran sprites = Check({"sprites", "good.png", "--picture", "s.png"});
  EXPECT_EQ(sprites.status, 0);
  EXPECT_NE(world_.File("s.png"), nullptr);

  Ran failed = Check({"tiles", "good.png", "--picture", "full/p.png"});
  // A sheet without errors still gives 1 when its picture cannot be written, and the reason is the
  // refused create set up in SetUp.
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out,
            "Picture could not be written: full/p.png (permission denied)\n"
            "good.png: 0 errors, 0 warnings\n");
  Ran failed_json =
      Check({"tiles", "good.png", "--picture", "full/p.png", "--json"});
  EXPECT_EQ(failed_json.err,
            "Picture could not be written: full/p.png (permission denied)\n");

  // A picture never replaces the sheet (through another name too: the
  // program's tests).
  const std::string sheet = *world_.File("good.png");
  // The picture path is the sheet's own, so it is refused before anything is written, and the
  // sheet's bytes stay the same.
  Ran refused = Check({"tiles", "good.png", "--picture", "good.png"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out.rfind("Picture not written, it would replace the "
                              "sheet: good.png\n",
                              0),
            0u);
  EXPECT_EQ(*world_.File("good.png"), sheet);
}

TEST_F(RunCheckTest, Fix) {
  Ran tiles = Check({"tiles", "bad.png", "--fix", "fixed.png"});
  // With --fix the status is 0 once the repaired sheet is written, even though the sheet had an
  // error. The cell's 64 pixels are 62 black plus the two single pixels. Keeping two colours
  // changes the one pixel outside them.
  EXPECT_EQ(tiles.status, 0);
  EXPECT_EQ(tiles.out,
            "error: cell row 0, column 0 (x 0-7, y 0-7) has 3 colours: "
            "#000000 62 pixels, #FFFFFF 1 pixel, #FF0000 1 pixel\n"
            "repair: cell row 0, column 0 (x 0-7, y 0-7): kept #000000 and "
            "#FF0000, 1 pixel changed, largest change 100.0\n"
            "repaired 1 cell (1 pixel) into fixed.png\n"
            "bad.png: 1 error, 0 warnings in the repaired sheet\n");
  ASSERT_NE(world_.File("fixed.png"), nullptr);
  // The repaired file checks clean on its own.
  EXPECT_EQ(Check({"tiles", "fixed.png"}).status, 0);
  Ran tiles_json = Check({"tiles", "bad.png", "--fix", "fixed.png", "--json"});
  // The repairs array comes after the errors and warnings and closes the document.
  EXPECT_EQ(tiles_json.out.substr(tiles_json.out.find("],\"repairs\"")),
            "],\"repairs\":[\n{\"cellRow\":0,\"cellColumn\":0,\"kept\":["
            "\"#000000\",\"#FF0000\"],\"pixelsChanged\":1,"
            "\"largestChange\":100.0}\n]}\n");

  Ran sprites = Check({"sprites", "sprites.png", "--fix", "s.png"});
  // Both odd pixels of the sprite sheet are repaired: the one of no class and the transparent dark
  // one, which gives 2 pixels.
  EXPECT_EQ(sprites.status, 0);
  EXPECT_EQ(sprites.out.substr(sprites.out.find("repair:")),
            "repair: sprite 0, x 3, y 3 (cell row 0, column 0): #FFFF00 to "
            "#FFFFFF\n"
            "repair: sprite 0, x 4, y 4 (cell row 0, column 0): #000000 to "
            "#FF0000\n"
            "repaired 2 pixels into s.png\n"
            "sprites.png: 1 error, 0 warnings in the repaired sheet\n");
  Ran sprites_json =
      Check({"sprites", "sprites.png", "--fix", "s.png", "--json"});
  EXPECT_EQ(sprites_json.out.substr(sprites_json.out.find("\"repairs\"")),
            "\"repairs\":[\n"
            "{\"x\":3,\"y\":3,\"sprite\":0,\"from\":\"#FFFF00\","
            "\"to\":\"#FFFFFF\"},\n"
            "{\"x\":4,\"y\":4,\"sprite\":0,\"from\":\"#000000\","
            "\"to\":\"#FF0000\"}\n]}\n");
  // Without --fix the document has no repairs.
  EXPECT_EQ(Check({"tiles", "bad.png", "--json"}).out.find("repairs"),
            std::string::npos);
}

// The warnings listed with --fix are the repaired sheet's, those it did
// not have before marked, and checking the repaired sheet lists them again.
TEST_F(RunCheckTest, FixListsTheRepairedSheetsWarnings) {
  // Cell 0: plain white, bright yellow and black; the screen keeps the
  // white and the yellow, which share the bright bit. Cell 1: a bright and
  // a plain colour from the start.
  TestSheet sheet(16, 16, 0);
  // Cell 0: rows 0 to 4 grey is 40 pixels, rows 5 to 7 yellow is 24, and then four black pixels in
  // row 7 leave yellow 20. Cell 1 is dark red with one white pixel at (9, 1).
  sheet.Fill(0, 0, 8, 5, ColourFrom(180, 180, 180));
  sheet.Fill(0, 5, 8, 3, ColourFrom(255, 255, 0));
  sheet.Fill(0, 7, 4, 1, 0);
  sheet.Fill(8, 0, 8, 8, ColourFrom(150, 0, 0));
  sheet.At(9, 1) = 0xFFFFFF;
  world_.AddFile("two.png", sheet.Png());
  Ran fixed = Check({"tiles", "two.png", "--fix", "f.png"});
  EXPECT_EQ(fixed.status, 0);
  // The repair turns the 4 black pixels into a kept colour. The grey and yellow it keeps then
  // share one bright bit, which gives the warning marked as made by the repair. Cell 1's warning
  // was there from the start.
  EXPECT_EQ(fixed.out,
            "error: cell row 0, column 0 (x 0-7, y 0-7) has 3 colours: "
            "#B4B4B4 40 pixels, #FFFF00 20 pixels, #000000 4 pixels\n"
            "warning (made by the repair): cell row 0, column 0 (x 0-7, y "
            "0-7): #FFFF00 is bright and #B4B4B4 is not, but a cell has one "
            "bright bit: both show bright\n"
            "warning: cell row 0, column 1 (x 8-15, y 0-7): #FFFFFF is bright "
            "and #960000 is not, but a cell has one bright bit: both show "
            "bright\n"
            "repair: cell row 0, column 0 (x 0-7, y 0-7): kept #B4B4B4 and "
            "#FFFF00, 4 pixels changed, largest change 73.3\n"
            "repaired 1 cell (4 pixels) into f.png\n"
            "two.png: 1 error, 2 warnings in the repaired sheet (1 made by "
            "the repair)\n");
  Ran again = Check({"tiles", "f.png"});
  // Removing the 21 characters after "warning" drops " (made by the repair)", so checking f.png
  // must list exactly the same warning lines, unmarked.
  EXPECT_EQ(again.out.substr(0, again.out.find("f.png:")),
            fixed.out
                .substr(fixed.out.find("warning"),
                        fixed.out.find("repair:") - fixed.out.find("warning"))
                .replace(7, 21, ""));
  Ran json = Check({"tiles", "two.png", "--fix", "f.png", "--json"});
  // After the repair the grey holds 44 pixels, the 40 it had plus the 4 black ones, and this
  // warning is marked as made by the repair. Cell 1's warning is marked false.
  EXPECT_NE(json.out.find("\"x\":0,\"y\":0,\"colours\":[{\"rgb\":\"#B4B4B4\","
                          "\"pixels\":44},{\"rgb\":\"#FFFF00\",\"pixels\":20}],"
                          "\"madeByRepair\":true}"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"madeByRepair\":false}"), std::string::npos);
}

// Every way a write can fail, for both files: the line says why, the status
// is 1, and a file that was there stays as it was. What is no regular file
// is refused before the sheet is even read.
TEST_F(RunCheckTest, WriteFailuresSayWhyAndKeepTheEarlierFile) {
  const std::string earlier = "an earlier good file";
  const struct {
    const char* name;
    // Each case and each output file gets a fresh world holding only bad.png, so a case cannot see
    // what another case left behind.
    int error;   // given by the world; 0 for a full disk
    bool other;  // something that is no regular file lies at the path
    const char* reason;
  } kCases[] = {
      {"full disk", 0, false, "no space left on device"},
      {"file size limit", EFBIG, false, "file too large"},
      {"missing folder", ENOENT, false, "no such file or directory"},
      {"read-only", EROFS, false, "read-only file system"},
      {"no permission", EACCES, false, "permission denied"},
      {"folder", EISDIR, true, "is a directory"},
      {"named pipe", ESPIPE, true, "is a named pipe"},
      {"device", ENODEV, true, "is a device"},
  };
  const struct {
    const char* option;
    const char* what;
  } kFiles[] = {{"--fix", "Repaired sheet"}, {"--picture", "Picture"}};
  for (const auto& c : kCases) {
    for (const auto& file : kFiles) {
      SCOPED_TRACE(std::string(c.name) + " " + file.option);
      testing_util::MemoryWorld world;
      world.AddFile("bad.png", *world_.File("bad.png"));
      // Something that is no regular file is placed at the path. Otherwise an earlier file is put
      // there, and the write then either runs into the byte limit (error 0) or has its create
      // refused with the case's error.
      if (c.other) {
        world.PlaceOther("out.png", c.error);
      } else {
        world.AddFile("out.png", earlier);
        if (c.error == 0) {
          world.LimitWrites(100);
        } else {
          world.RefuseCreate("out.png", c.error);
        }
      }
      for (bool json : {false, true}) {
        std::vector<std::string> parameters = {"tiles", "bad.png", file.option,
                                               "out.png"};
        if (json) parameters.push_back("--json");
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunSheetcheck(parameters, world.world(), out, err), 1);
        const std::string line = std::string(file.what) +
                                 " could not be written: out.png (" + c.reason +
                                 ")\n";
        const std::string& notes = json ? err.str() : out.str();
        if (c.other) {
          // With something that is no regular file at the path, the refusal line is the only
          // output, and with --json out stays empty.
          EXPECT_EQ(notes, line);  // and nothing else: no check was made
          EXPECT_EQ(out.str().size(), json ? 0u : line.size());
        } else {
          EXPECT_NE(notes.find(line), std::string::npos) << notes;
          // A failed write leaves the earlier file's bytes in place.
          EXPECT_EQ(*world.File("out.png"), earlier);
        }
      }
      // Afterwards the world holds exactly these paths: nothing else was created, and the
      // non-regular thing is not listed among them.
      EXPECT_EQ(world.Paths(),
                (c.other ? std::vector<std::string>{"bad.png"}
                         : std::vector<std::string>{"bad.png", "out.png"}));
    }
  }
}

// "-": the file goes to the standard output, the report to the error
// stream; only one file can go there.
TEST_F(RunCheckTest, StandardOutput) {
  for (const char* option : {"--fix", "--picture"}) {
    SCOPED_TRACE(option);
    world_.standardOutput.clear();
    Ran ran = Check({"tiles", "bad.png", option, "-"});
    // The repaired sheet written to standard output makes --fix give 0, while --picture keeps the
    // sheet's error and gives 1.
    EXPECT_EQ(ran.status, std::string(option) == "--fix" ? 0 : 1);
    EXPECT_EQ(ran.out, "");
    EXPECT_NE(ran.err.find("bad.png: 1 error"), std::string::npos) << ran.err;
    // Standard output starts with the 8-byte PNG signature, and no file named "-" is created.
    EXPECT_EQ(world_.standardOutput.compare(0, 8, "\x89PNG\r\n\x1A\n"), 0);
    EXPECT_EQ(world_.File("-"), nullptr);
  }
  world_.standardOutput.clear();
  Ran fixed = Check({"tiles", "bad.png", "--fix", "-", "--picture", "p.png"});
  EXPECT_EQ(fixed.status, 0);
  ASSERT_NE(world_.File("p.png"), nullptr);
  Ran both = Check({"tiles", "bad.png", "--fix", "-", "--picture", "-"});
  // Only one file can go to standard output, so sending both there is a wrong parameter, exit 2.
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err,
            "Wrong parameter: --picture -, the repaired sheet goes to the "
            "standard output\n");
}

TEST_F(RunCheckTest, RepairedSheetNotWritten) {
  const std::string png = *world_.File("good.png");
  world_.AddFile("cut.png", png.substr(0, png.size() - 20));
  const struct {
    std::vector<std::string> parameters;
    std::string line;
  } kCases[] = {
      {{"tiles", "missing.png", "--fix", "f.png"},
       "Image could not be loaded: missing.png (no such file)\n"},
      {{"sprites", "good.png", "--fix", "good.png"},
       "Repaired sheet not written, it would replace the sheet: good.png\n"},
      {{"tiles", "cut.png", "--fix", "f.png"},
       "Repaired sheet not written, the image data is damaged: f.png\n"},
      {{"tiles", "good.png", "--fix", "full/p.png"},
       "Repaired sheet could not be written: full/p.png (permission "
       "denied)\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.parameters[1] + " " + c.parameters[3]);
    Ran console = Check(c.parameters);
    EXPECT_EQ(console.status, 1);
    EXPECT_NE(console.out.find(c.line), std::string::npos) << console.out;
    // No "repaired ..." summary line appears when the repaired sheet was not written.
    EXPECT_EQ(console.out.find("repaired "), std::string::npos);
    std::vector<std::string> json_parameters = c.parameters;
    json_parameters.push_back("--json");
    Ran json = Check(json_parameters);
    EXPECT_EQ(json.status, 1);
    // With --json the reason goes to err alone, and the document has no repairs.
    EXPECT_EQ(json.err, c.line);
    EXPECT_EQ(json.out.find("repairs"), std::string::npos);
  }
  // No case created f.png, and the refused overwrite left good.png as it was.
  EXPECT_EQ(world_.File("f.png"), nullptr);
  EXPECT_EQ(*world_.File("good.png"), png);

  // The picture never replaces the repaired sheet either.
  Ran both =
      Check({"tiles", "bad.png", "--fix", "f.png", "--picture", "f.png"});
  // The repaired sheet is written, but the picture aimed at the same path is refused, which makes
  // the status 1. The next check shows that f.png is still the clean repaired sheet.
  EXPECT_EQ(both.status, 1);
  EXPECT_NE(both.out.find("Picture not written, it would replace the "
                          "repaired sheet: f.png\n"),
            std::string::npos);
  EXPECT_EQ(Check({"tiles", "f.png"}).status, 0);
  Ran pictured =
      Check({"tiles", "bad.png", "--fix", "f.png", "--picture", "p.png"});
  EXPECT_EQ(pictured.status, 0);
  ASSERT_NE(world_.File("p.png"), nullptr);
  EXPECT_EQ(world_.File("p.png")->compare(1, 3, "PNG"), 0);
}

}  // namespace
}  // namespace check
