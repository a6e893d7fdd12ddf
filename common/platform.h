// What the programs need from the operating system: the world of files and
// clock a run sees, the parameters and the console, zero-filled memory for
// large stores and the stop signals. One implementation per platform
// (platform_posix.cc, platform_win32.cc), chosen by the build.
#ifndef COMMON_PLATFORM_H_
#define COMMON_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "common/world.h"

namespace common {

class OutputFile;

// Files and clock of the system. Its writeFile and closeFile are safe to
// call from a signal handler.
const World& SystemWorld();

// The parameters after the program's own path, as the system hands them
// over: argv's list on POSIX; on Windows the one command-line text (as
// UTF-8) cut by SplitCommandLine.
std::vector<std::string> ProgramParameters(int argc, char** argv);

// The console's streams, for the program's whole life. Texts are bytes
// (UTF-8 on Windows, where a console window shows them as such and a pipe or
// file gets them with CR LF line ends). The input reads what the user types.
std::istream& ConsoleInput();
std::ostream& ConsoleOutput();
std::ostream& ConsoleError();

// True when the console exists only for this run and closes when the
// program ends: on Windows a console window the program is alone on (the
// one the system made for a program started from Explorer), on POSIX a
// terminal opened for the program alone, which it leads instead of a shell
// (a menu entry's terminal, "xterm -e"). False from a shell, a Makefile, a
// pipe or a file.
bool ConsoleClosesWithProgram();

// Before a drop window: when the program is alone on a console window of
// its own (started from a desktop, not from a terminal), lets that console
// go, so that no empty console window stands behind the drop window.
// Elsewhere nothing.
void ReleaseSoleConsole();

// After the drop: a new console window for the run's lines if
// ReleaseSoleConsole let the program's own go; otherwise nothing.
void RestoreConsole();

// Zero-filled memory of at least bytes bytes, nullptr when there is none.
// Pages are given memory when first touched, so parts never written cost
// none; a large block is taken in the system's large pages where it offers
// them, which spares most of the page faults of filling it. Free it with
// FreeZeroed and the same size.
uint8_t* AllocateZeroed(size_t bytes);
void FreeZeroed(uint8_t* memory, size_t bytes);

// From now on an interrupt, a terminate, a hang-up (the terminal closed) or
// a broken pipe on the console hands the lines of the registered output file
// to the file system, closes it and ends the process at once, dying of that
// signal. A write beyond the file size limit fails like a full disk instead
// of ending the process. On Windows the console's events do the same: Ctrl+C,
// Ctrl+Break, the console window closed, the user logging off.
void InstallStopSignals();

// From now on the stop signals end the process with status 0 (after the
// same hand-over of the output file): for a program that runs until the
// user stops it, for whom that is the normal end.
void StopSignalsEndWithSuccess();

// The output file the stop signals close; nullptr for none. The file must
// outlive its registration.
void RegisterOutputForSignals(OutputFile* file);

// Ends the process for a stop signal that arrived while the output buffer
// was being handed over: closes the registered file with its lines first.
[[noreturn]] void EndForSignal(int signal_number);

}  // namespace common

#endif  // COMMON_PLATFORM_H_
