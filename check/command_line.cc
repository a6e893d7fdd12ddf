/*
 * Turns the checker's parameters into a CheckRequest with CLI11. The two subcommands, tiles and
 * sprites, get the same options from AddSheetOptions; both write into one request, but each keeps
 * its converter flags in its own list. After the library's parse, ParseCheckParameters refuses
 * what the library cannot express: both outputs on the standard output, --watch with a file output
 * or --json, and --convert or --verbose without --watch. It then takes the kind from whichever
 * subcommand was parsed and checks each flag with common::ParseFlag. Help and version come back as
 * kShown, every refusal as kWrongParameter with one line on err.
 */
#include "check/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "common/command_line.h"

#ifndef SHEETCHECK_VERSION
// The version --version shows when the build defines none.
#define SHEETCHECK_VERSION "0"
#endif

namespace check {

namespace {

// Closes the top-level --help; the tests look for its "Exit status" there.
constexpr char kFooter[] =
    "Without parameters sheetcheck shows a drop window: the sheet dropped\n"
    "on it opens in the --watch window.\n"
    "\n"
    "OUT.png may be - for the standard output (then the report goes to the\n"
    "standard error); at most one of the two files can go there.\n"
    "\n"
    "Exit status: 0 when the sheet converts (warnings alone); 1 when it has\n"
    "errors (damaged image data among them) or cannot be loaded, or when the\n"
    "picture is not written; 2 for a wrong parameter. With --fix: 0 when the\n"
    "repaired sheet was written (it has no errors) and the picture too, if\n"
    "asked for; 1 when the sheet cannot be loaded or its image data is\n"
    "damaged (it is not repaired), or when the repaired sheet or the picture\n"
    "is not written (it would replace the sheet, the picture would replace\n"
    "the repaired sheet, the path holds a folder, a pipe or a device, or the\n"
    "file system refused it; an earlier file there stays as it was).";

// The options both kinds of sheet take.
void AddSheetOptions(CLI::App* command, CheckRequest* request,
                     std::vector<std::string>* flags) {
  // Positional and required, so a subcommand without a sheet is a wrong parameter.
  command->add_option("sheet", request->sheet, "the PNG sheet to check")
      ->required()
      ->type_name("SHEET.png");
  // A positional of any number of values, gathered into the subcommand's own vector so that only
  // the parsed subcommand's flags are checked afterwards. A flag is checked by ParseFlag, not by
  // the library, so "/height" or "HIGH" get through the parse and are refused later.
  command
      ->add_option("flags", *flags,
                   "the converters' flags, any case: /HIGH /LENGTH /CUTUP "
                   "/CUTRIGHT /ANDOR")
      ->type_name("FLAG");
  // --fix and --picture each need a value: a bare "--fix" at the end fails the parse.
  command
      ->add_option("--fix", request->fix,
                   "also write the sheet repaired so that it converts and "
                   "shows on the screen nearest to the sheet; the sheet "
                   "itself stays as it is")
      ->type_name("OUT.png");
  command
      ->add_option("--picture", request->picture,
                   "write a picture of the sheet with every problem marked")
      ->type_name("OUT.png");
  // A flag of no value; the library refuses a value it cannot read as one, as "--json=maybe".
  command->add_flag("--json", request->json,
                    "write the findings as one JSON document instead");
  command->add_flag("--watch", request->watch,
                    "show the sheet in a window, checked again after every "
                    "save, until it is closed (in the terminal alone, until "
                    "Ctrl+C, where there is no display); R repairs");
  command->add_flag("--convert", request->convert,
                    "with --watch: convert every save without errors, as "
                    "the converter does");
  command->add_flag("--verbose", request->verbose,
                    "with --watch: the whole report of every save");
}

}  // namespace

// On kWrongParameter, *request may already hold some parsed options and flags; only kCheck leaves
// it complete.
ParseOutcome ParseCheckParameters(const std::vector<std::string>& parameters,
                                  CheckRequest* request, std::ostream& out,
                                  std::ostream& err) {
  CLI::App app(
      "Lists and draws every problem of a tile or sprite sheet "
      "before it is converted.",
      "sheetcheck");
  // Makes --version a ParseError of exit code 0, which the catch below turns into kShown.
  app.set_version_flag("--version", "sheetcheck " SHEETCHECK_VERSION);
  // The converters' flags begin with a slash: never an option, on Windows
  // (where the library would take them for one) as elsewhere. Subcommands
  // inherit this when they are added.
  app.allow_windows_style_options(false);
  // Exactly one subcommand: no parameters, or a sheet path alone, fail here.
  app.require_subcommand(1);
  app.footer(kFooter);
  // Both subcommands share *request, so only the flags need a vector of their own, chosen by the
  // parsed subcommand at the end.
  std::vector<std::string> tile_flags;
  std::vector<std::string> sprite_flags;
  CLI::App* tiles =
      app.add_subcommand("tiles", "check a tile sheet, as cellhew reads it");
  AddSheetOptions(tiles, request, &tile_flags);
  CLI::App* sprites = app.add_subcommand(
      "sprites",
      "check a sprite sheet, as glyphwright reads it with the flags");
  AddSheetOptions(sprites, request, &sprite_flags);

  // The library takes the parameters last first.
  std::vector<std::string> reversed(parameters.rbegin(), parameters.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // app.exit writes help or version to out and an error to err, and returns the exit code, which
    // is 0 only for help and version.
    return app.exit(e, out, err) == 0 ? ParseOutcome::kShown
                                      : ParseOutcome::kWrongParameter;
  }
  // Checked after the parse because it depends on two options' values together.
  if (request->fix == "-" && request->picture == "-") {
    err << "Wrong parameter: --picture -, the repaired sheet goes to the "
           "standard output\n";
    return ParseOutcome::kWrongParameter;
  }
  if (request->watch &&
      (request->json || !request->fix.empty() || !request->picture.empty())) {
    err << "Wrong parameter: --watch, it takes no --fix, --picture or "
           "--json\n";
    return ParseOutcome::kWrongParameter;
  }
  // When both are given, the message names --convert.
  if (!request->watch && (request->convert || request->verbose)) {
    err << "Wrong parameter: " << (request->convert ? "--convert" : "--verbose")
        << " is for --watch\n";
    return ParseOutcome::kWrongParameter;
  }
  // require_subcommand(1) leaves exactly one parsed, so tiles is the kind whenever sprites was
  // not.
  request->kind = sprites->parsed() ? SheetKind::kSprites : SheetKind::kTiles;
  for (const std::string& flag :
       sprites->parsed() ? sprite_flags : tile_flags) {
    // ParseFlag sets the flag's option, whatever its case; a repeated flag is accepted and kept
    // twice in flags. On the first bad flag, the flags before it stay in the request.
    if (common::ParseFlag(flag, &request->options) != common::Status::kOk) {
      err << "Wrong parameter: " << flag << "\n";
      return ParseOutcome::kWrongParameter;
    }
    request->flags.push_back(flag);
  }
  return ParseOutcome::kCheck;
}

}  // namespace check
