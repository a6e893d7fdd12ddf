// The checker's command line: both kinds of sheet, the converters' flags in
// any case, the checker's own options, help, version and wrong parameters.
#include "check/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace check {
namespace {

// One call's outcome, with the request and everything written to either stream, so that each case
// can check them together.
struct Parsed {
  ParseOutcome outcome;
  CheckRequest request;
  std::string out;
  std::string err;
};

// Starts from a default CheckRequest every time, so no case sees options left by another.
Parsed Parse(const std::vector<std::string>& parameters) {
  Parsed parsed;
  std::ostringstream out;
  std::ostringstream err;
  parsed.outcome = ParseCheckParameters(parameters, &parsed.request, out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

// Each case must parse as kCheck and write nothing to either stream; options may come before the
// sheet ("--picture=p.png" first), and "--" makes "-odd.png" a path and not an option.
TEST(CheckCommandLine, Requests) {
  struct Case {
    std::vector<std::string> parameters;
    SheetKind kind;
    std::string sheet;
    std::string picture;
    bool json;
    bool cutRight;
    bool andOr;
  };
  // The sprite cases with "/cutright" and "/AndOr" show flags read in any case; "/CUTRIGHT" given
  // twice is accepted.
  const Case cases[] = {
      {{"tiles", "a.png"}, SheetKind::kTiles, "a.png", "", false, false, false},
      {{"tiles", "a.png", "--json", "--picture", "p.png"},
       SheetKind::kTiles,
       "a.png",
       "p.png",
       true,
       false,
       false},
      {{"tiles", "--picture=p.png", "a.png"},
       SheetKind::kTiles,
       "a.png",
       "p.png",
       false,
       false,
       false},
      {{"sprites", "/x/s.png", "/cutright", "--json", "/AndOr"},
       SheetKind::kSprites,
       "/x/s.png",
       "",
       true,
       true,
       true},
      {{"sprites", "s.png", "/CUTRIGHT", "/CUTRIGHT"},
       SheetKind::kSprites,
       "s.png",
       "",
       false,
       true,
       false},
      // Tile sheets take the flags as cellhew does, and ignore them.
      {{"sprites", "a.png", "--fix", "b.png", "/CUTRIGHT"},
       SheetKind::kSprites,
       "a.png",
       "",
       false,
       true,
       false},
      {{"tiles", "a.png", "/HIGH"},
       SheetKind::kTiles,
       "a.png",
       "",
       false,
       false,
       false},
      {{"sprites", "--", "-odd.png"},
       SheetKind::kSprites,
       "-odd.png",
       "",
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    // Names the case by its second parameter, the sheet or its first option.
    SCOPED_TRACE(c.parameters[1]);
    Parsed parsed = Parse(c.parameters);
    // ASSERT: the fields below mean nothing when the parse failed, and err says why.
    ASSERT_EQ(parsed.outcome, ParseOutcome::kCheck) << parsed.err;
    EXPECT_EQ(parsed.request.kind, c.kind);
    EXPECT_EQ(parsed.request.sheet, c.sheet);
    EXPECT_EQ(parsed.request.picture, c.picture);
    EXPECT_EQ(parsed.request.json, c.json);
    // Only two of the five options are compared for every case; /HIGH is checked on its own below.
    EXPECT_EQ(parsed.request.options.cutRight, c.cutRight);
    EXPECT_EQ(parsed.request.options.andOr, c.andOr);
    EXPECT_EQ(parsed.out + parsed.err, "");
  }
  EXPECT_TRUE(Parse({"sprites", "s.png", "/high"}).request.options.high);
  EXPECT_EQ(Parse({"sprites", "a.png", "--fix", "b.png"}).request.fix, "b.png");
  EXPECT_EQ(Parse({"tiles", "a.png", "--fix=b.png"}).request.fix, "b.png");
  EXPECT_EQ(Parse({"tiles", "a.png"}).request.fix, "");
}

// Each case is refused with a message on err and nothing on out: no parameters, no subcommand or a
// misspelt one, no sheet, an option with no value, an unknown option, a bad value for --json, and
// flags ParseFlag refuses, from a bad name to one without its slash or an empty string.
TEST(CheckCommandLine, WrongParameters) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"a.png"},
      {"tile", "a.png"},
      {"tiles"},
      {"tiles", "a.png", "--picture"},
      {"tiles", "a.png", "--fix"},
      {"tiles", "a.png", "--pictures", "p.png"},
      {"tiles", "a.png", "--json=maybe"},
      {"sprites", "s.png", "/height"},
      {"sprites", "s.png", "HIGH"},
      {"sprites", "s.png", ""},
  };
  for (const auto& parameters : cases) {
    // An empty parameter list has no last parameter to trace.
    SCOPED_TRACE(parameters.empty() ? "(none)" : parameters.back());
    Parsed parsed = Parse(parameters);
    EXPECT_EQ(parsed.outcome, ParseOutcome::kWrongParameter);
    EXPECT_EQ(parsed.out, "");
    EXPECT_NE(parsed.err, "");
  }
  // The refused flag appears in the message just as it was given.
  EXPECT_EQ(Parse({"sprites", "s.png", "/Cut-Up"}).err,
            "Wrong parameter: /Cut-Up\n");
}

// The watch takes its own two options and the converter's flags as given;
// it writes no files of the single check's, which it cannot mix with.
TEST(CheckCommandLine, Watch) {
  // The converter's flags may come before or after the watch options.
  Parsed watch =
      Parse({"sprites", "s.png", "/high", "--watch", "--convert", "/CutUp"});
  ASSERT_EQ(watch.outcome, ParseOutcome::kCheck);
  EXPECT_TRUE(watch.request.watch);
  EXPECT_TRUE(watch.request.convert);
  EXPECT_FALSE(watch.request.verbose);
  EXPECT_TRUE(watch.request.options.cutUp);
  // Sorted before comparing, so the test does not depend on the order in which the flags reach
  // request->flags.
  std::vector<std::string> flags = watch.request.flags;
  std::sort(flags.begin(), flags.end());
  EXPECT_EQ(flags, (std::vector<std::string>{"/CutUp", "/high"}));
  EXPECT_TRUE(
      Parse({"tiles", "a.png", "--watch", "--verbose"}).request.verbose);

  struct Case {
    std::vector<std::string> parameters;
    const char* err;
  };
  const char* mixed =
      "Wrong parameter: --watch, it takes no --fix, --picture or --json\n";
  // Each file output or --json with --watch gets the one message, whatever the option order;
  // --convert and --verbose without --watch each name themselves.
  for (const Case& c : {
           Case{{"tiles", "a.png", "--watch", "--json"}, mixed},
           Case{{"tiles", "a.png", "--watch", "--fix", "b.png"}, mixed},
           Case{{"tiles", "a.png", "--picture", "p.png", "--watch"}, mixed},
           Case{{"tiles", "a.png", "--convert"},
                "Wrong parameter: --convert is for --watch\n"},
           Case{{"tiles", "a.png", "--verbose"},
                "Wrong parameter: --verbose is for --watch\n"},
       }) {
    SCOPED_TRACE(c.err);
    Parsed parsed = Parse(c.parameters);
    EXPECT_EQ(parsed.outcome, ParseOutcome::kWrongParameter);
    EXPECT_EQ(parsed.err, c.err);
  }
}

// Help and version go to out as kShown: the top-level help lists both subcommands and the exit
// statuses, and a subcommand's help lists its own options and the converters' flags.
TEST(CheckCommandLine, HelpAndVersion) {
  Parsed help = Parse({"--help"});
  EXPECT_EQ(help.outcome, ParseOutcome::kShown);
  EXPECT_NE(help.out.find("tiles"), std::string::npos);
  EXPECT_NE(help.out.find("sprites"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
  Parsed sprites_help = Parse({"sprites", "--help"});
  EXPECT_EQ(sprites_help.outcome, ParseOutcome::kShown);
  EXPECT_NE(sprites_help.out.find("--picture"), std::string::npos);
  EXPECT_NE(sprites_help.out.find("--fix"), std::string::npos);
  EXPECT_NE(sprites_help.out.find("/CUTRIGHT"), std::string::npos);
  Parsed version = Parse({"--version"});
  EXPECT_EQ(version.outcome, ParseOutcome::kShown);
  // rfind from position 0 checks that the version line begins with "sheetcheck ".
  EXPECT_EQ(version.out.rfind("sheetcheck ", 0), 0u) << version.out;
  EXPECT_EQ(version.err, "");
}

}  // namespace
}  // namespace check
