#include "common/run.h"

#include "common/command_line.h"
#include "common/image_loader.h"
#include "common/platform.h"
#include "common/text_format.h"

namespace common {

std::string SetNameFor(std::string_view input_path) {
  std::string_view name = input_path.size() < 4
                              ? std::string_view()
                              : input_path.substr(0, input_path.size() - 4);
  size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  return std::string(name);
}

namespace {

// Keeps the run's first failure.
void Note(Status* first_failure, Status status) {
  if (*first_failure == Status::kOk && status != Status::kOk) {
    *first_failure = status;
  }
}

// The input path and the flags from the parameters into *context; a wrong
// flag is reported, after which the run waits for Enter, with
// kWrongParameter.
Status TakeParameters(const std::vector<std::string>& parameters,
                      Console& console, RunContext* context) {
  context->inputPath = parameters[0];
  RunOptions options;
  for (size_t i = 1; i < parameters.size(); ++i) {
    if (ParseFlag(parameters[i], &options) != Status::kOk) {
      console.Line("Wrong parameter: " + parameters[i]);
      console.WaitForEnter();
      return Status::kWrongParameter;
    }
  }
  context->options = options;
  return Status::kOk;
}

// The output's two header lines: the program's prefix with the set name,
// and when it was made.
void WriteHeader(const Program& program, const RunContext& context,
                 const World& world) {
  context.output->WriteLine(program.headerPrefix + context.setName);
  // Two readings of the clock, the date's first.
  std::string date = DateTimeText("%yyyy/%mm/%dd", world.now(world.context));
  std::string time = DateTimeText("%hh:%ii:%ss", world.now(world.context));
  context.output->WriteLine(";auto created " + date + " " + time);
}

// The run from the parameters to the closed output file; its outcome.
Status Run(const Program& program, const std::vector<std::string>& parameters,
           Console& console, DropFront drop_front, const World& world) {
  RunContext context;
  if (parameters.empty()) {
    Status dropped = drop_front(program.dropPage, console, &context.inputPath,
                                &context.options);
    if (dropped != Status::kOk) return dropped;
  } else {
    const Status taken = TakeParameters(parameters, console, &context);
    if (taken != Status::kOk) return taken;
  }

  Status first_failure = Status::kOk;
  context.setName = SetNameFor(context.inputPath);
  context.outputPath = context.inputPath + program.outputExtension;
  console.Line("Loading file " + context.inputPath);

  std::string why;
  Status loaded = LoadImage(world, context.inputPath, &context.image, &why);
  if (loaded == Status::kLoadFailed) {
    console.Line(LoadFailedLine(context.inputPath, why));
  } else if (loaded == Status::kDamagedData) {
    console.Line(DamagedDataLine(context.inputPath));
  }
  Note(&first_failure, loaded);

  OutputFile output(world);
  RegisterOutputForSignals(&output);
  int create_error = 0;
  if (output.Create(context.outputPath, &create_error) != Status::kOk) {
    console.Line("Output file could not be created: " + context.outputPath +
                 " (" + ErrorText(create_error) + ")");
    Note(&first_failure, Status::kCreateFailed);
  }
  context.output = &output;
  context.console = &console;
  WriteHeader(program, context, world);

  Status converted = program.convert(context);
  if (output.Close() == Status::kWriteFailed) {
    console.Line("Output file could not be written completely: " +
                 context.outputPath);
    Note(&first_failure, Status::kWriteFailed);
  }
  RegisterOutputForSignals(nullptr);
  // A converter's error report outranks the run's other failures.
  return converted != Status::kOk ? converted : first_failure;
}

}  // namespace

int RunProgram(const Program& program,
               const std::vector<std::string>& parameters, Console& console,
               DropFront drop_front, const World& world) {
  Status outcome = Run(program, parameters, console, drop_front, world);
  bool dropped = parameters.empty() && outcome != Status::kWindowFailed;
  int exit_status = ExitStatusFor(outcome);
  if (exit_status != 0) console.HoldAfterFailure(dropped);
  return exit_status;
}

}  // namespace common
