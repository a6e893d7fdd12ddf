/*
 * Writes flushed lines and waits for Enter. lineSinceWait_, set by each line and cleared by each
 * wait, lets the last and failure waits skip when nothing new was shown.
 */
#include "common/console.h"

#include <string>

namespace common {

void Console::Line(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  out_.put('\n');
  out_.flush();
  lineSinceWait_ = true;
}

void Console::WaitForEnter() {
  std::string discarded;
  std::getline(in_, discarded);
  lineSinceWait_ = false;
}

void Console::WaitAfterLastLine() {
  if (lineSinceWait_) WaitForEnter();
}

void Console::HoldAfterFailure(bool after_drop) {
  if (closesWithRun_ || after_drop) WaitAfterLastLine();
}

}  // namespace common
