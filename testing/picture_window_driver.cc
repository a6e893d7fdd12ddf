// Shows the picture window for its tests: the window module's entry found
// as the programs find it, pictures handed over from a thread of their own
// as the lines on standard input ask, and what the user does printed on
// standard output, one line each.
//
//   show N [WIDTH HEIGHT]  picture N (testing/driver_pictures.h)
//   status TEXT            a new status line
//   many N                 N pictures in a row, then the resident sizes
//                          after the tenth and the last
//   watch PATH             watches the file: after each save, when it holds
//                          a number and a line end, picture N; otherwise it
//                          is not whole
//
// A watched file's checks say "checked N", "waiting" and "damaged: why".
// With the parameter "after-drop-window" the drop window comes first, and
// the picture window once it is closed, as a program shows them both.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/picture_window_entry.h"
#include "common/platform.h"
#include "common/window_link.h"
#include "testing/driver_pictures.h"
#include "testing/resident_size.h"
#include "watch/file_watcher.h"

namespace {

using testing_util::DriverPixel;
using testing_util::kDriverFrames;
using testing_util::ResidentKilobytes;

void Say(const std::string& line) { std::cout << line << std::endl; }

// A picture, its texts and frames, kept while the window copies them.
struct Picture {
  std::vector<unsigned char> pixels;
  std::string title, status;
  std::vector<PictureWindowFrame> frames;
  PictureWindowPicture plain{};

  Picture(int number, int width, int height)
      : pixels(static_cast<size_t>(width) * height * 3),
        title(testing_util::DriverTitle(number)),
        status("checked " + std::to_string(number)) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        DriverPixel(number, x, y,
                    &pixels[(static_cast<size_t>(y) * width + x) * 3]);
      }
    }
    for (const auto& frame : kDriverFrames) {
      frames.push_back(
          {frame.x, frame.y, frame.width, frame.height, frame.line});
    }
    plain = {pixels.data(), width,          height,        3,
             title.c_str(), status.c_str(), frames.data(), frames.size()};
  }
};

// The window's control, used by the reading thread until the window goes.
std::mutex control_lock;
const PictureWindowControl* control = nullptr;

void HandOver(const PictureWindowPicture& picture) {
  std::lock_guard<std::mutex> hold(control_lock);
  if (control != nullptr) control->show(control->window, &picture);
}

void Many(int count) {
  for (int i = 1; i <= count; ++i) {
    Picture picture(i, 128, 96);
    HandOver(picture.plain);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (i == 10)
      Say("resident after 10: " + std::to_string(ResidentKilobytes()));
  }
  Say("resident after " + std::to_string(count) + ": " +
      std::to_string(ResidentKilobytes()));
}

bool CheckWatched(void*, int read_error, const std::string& bytes,
                  std::string* reason) {
  if (read_error != 0 || bytes.empty() || bytes.back() != '\n') {
    *reason = read_error != 0 ? "gone" : "cut short";
    return false;
  }
  const int number = std::atoi(bytes.c_str());
  HandOver(
      Picture(number, testing_util::kDriverWidth, testing_util::kDriverHeight)
          .plain);
  Say("checked " + std::to_string(number));
  return true;
}

void Watch(const std::string& path) {
  watch::FileWatcher watcher(common::SystemWorld(), path);
  const int error = watcher.Start();
  if (error != 0) {
    Say("cannot watch: error " + std::to_string(error));
    return;
  }
  const watch::WatchActions actions{
      nullptr, CheckWatched, [](void*) { Say("waiting"); },
      [](void*, const std::string& reason) { Say("damaged: " + reason); },
      [](void*) { return false; }};
  watcher.Run(actions);
}

void ReadCommands() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "show") {
      int number = 0, width = testing_util::kDriverWidth,
          height = testing_util::kDriverHeight;
      words >> number >> width >> height;
      HandOver(Picture(number, width, height).plain);
    } else if (command == "status") {
      std::string text = line.substr(line.find(' ') + 1);
      std::lock_guard<std::mutex> hold(control_lock);
      if (control != nullptr) control->status(control->window, text.c_str());
    } else if (command == "watch") {
      std::thread(Watch, line.substr(line.find(' ') + 1)).detach();
    } else if (command == "many") {
      int count = 0;
      words >> count;
      Many(count);
    }
  }
}

void Opened(void*, const PictureWindowControl* opened) {
  {
    std::lock_guard<std::mutex> hold(control_lock);
    control = opened;
  }
  Say("opened");
  std::thread(ReadCommands).detach();
}

void Pressed(void*) { Say("pressed"); }
void Ticked(void*, int ticked) { Say("ticked " + std::to_string(ticked)); }
void Closing(void*) {
  std::lock_guard<std::mutex> hold(control_lock);
  control = nullptr;
  Say("closing");
}
void CannotShow(void*, const char* reason) {
  Say(std::string("cannot show: ") + reason);
}
[[noreturn]] void Abandon(void*, const char* reason) {
  Say(std::string("abandoned: ") + reason);
  std::_Exit(3);
}

}  // namespace

// Shows the drop window, with no texts or boxes, until it is closed.
bool ShowDropWindow() {
  std::string reason;
  DropWindowEntry entry = common::FindDropWindowEntry(&reason);
  const DropWindowRequest request{
      nullptr,    0,       nullptr,
      0,          nullptr, [](void*, const char*, const unsigned char*) {},
      CannotShow, Abandon};
  if (entry == nullptr) CannotShow(nullptr, reason.c_str());
  return entry != nullptr && entry(&request) == kDropWindowClosed;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "after-drop-window") {
    if (!ShowDropWindow()) return 1;
    Say("drop window closed");
  }
  std::string reason;
  PictureWindowEntry entry = common::FindPictureWindowEntry(&reason);
  if (entry == nullptr) {
    CannotShow(nullptr, reason.c_str());
    return 1;
  }
  Picture first(1, testing_util::kDriverWidth, testing_util::kDriverHeight);
  const PictureWindowRequest request{&first.plain,
                                     "Repair (R)",
                                     "convert on every clean save",
                                     0,
                                     nullptr,
                                     Opened,
                                     Pressed,
                                     Ticked,
                                     Closing,
                                     CannotShow,
                                     Abandon};
  const int outcome = entry(&request);
  std::cout.flush();
  // The reading thread may still wait for a line: the process ends with it.
  std::_Exit(outcome == kPictureWindowClosed ? 0 : 1);
}
