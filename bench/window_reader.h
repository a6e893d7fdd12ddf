// The watch window as the X server shows it, read back: whether a save's
// bad cell shows framed. Xlib stays inside window_reader.cc.
#ifndef BENCH_WINDOW_READER_H_
#define BENCH_WINDOW_READER_H_

#include <memory>
#include <string>

class WindowReader {
 public:
  // Connects to the X server DISPLAY names.
  WindowReader();
  ~WindowReader();
  bool open() const;

  // Finds the window titled "NAME: ..." (within 10 s) and places in it the
  // frame of the one bad cell of the sheet broken_png, as the picture of
  // that sheet lays it out at the window's zoom. False, with *why, when no
  // such window shows or the sheet has no bad cell.
  bool Find(const std::string& name, const std::string& broken_png,
            std::string* why);

  // Waits, polling every half millisecond, until the frame shows or is
  // gone as framed says; false after 20 s.
  bool WaitFor(bool framed);

 private:
  struct X;
  std::unique_ptr<X> x_;
};

#endif  // BENCH_WINDOW_READER_H_
