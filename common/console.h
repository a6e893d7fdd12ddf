// The program's text channel to the user: console lines out, one line in for
// "wait for Enter". Works on any pair of streams; the program uses the
// terminal's, tests and the fuzzer use string streams.
#ifndef COMMON_CONSOLE_H_
#define COMMON_CONSOLE_H_

#include <istream>
#include <ostream>
#include <string_view>

namespace common {

class Console {
 public:
  // The streams are borrowed and must outlive the console. closes_with_run
  // says that the console (a console window, a terminal) exists only for
  // this run and goes away, with every line on it, when the program ends.
  Console(std::istream& in, std::ostream& out, bool closes_with_run = false)
      : in_(in), out_(out), closesWithRun_(closes_with_run) {}

  // Writes the text and a line end, and flushes so that it shows at once.
  void Line(std::string_view text);

  // Reads one line and discards it; the end of input counts as Enter.
  void WaitForEnter();

  // Waits for Enter when a line was written after the last wait, so that the
  // last lines stay on screen until the user has read them.
  void WaitAfterLastLine();

  // After a failure, waits after the last line where the console would
  // take the reason away before anyone read it: one that closes with the
  // run, or any after a drop (someone is at the desktop, and the console is
  // a window made after the drop, or the terminal a menu entry opened).
  void HoldAfterFailure(bool after_drop);

 private:
  std::istream& in_;
  std::ostream& out_;
  bool closesWithRun_;
  bool lineSinceWait_ = false;
};

}  // namespace common

#endif  // COMMON_CONSOLE_H_
