// One window's side of the drag-and-drop exchange on X (XDND), on the raw X
// events: a drag is accepted, always as a copy, when it offers a file list;
// its drop asks the source for that list and keeps the first local path.
// Other dragged data is refused at the source, and the source always hears
// how the drop ended.
#ifndef WINDOW_XDND_TARGET_H_
#define WINDOW_XDND_TARGET_H_

#include <X11/Xlib.h>

#include <string>

namespace window {

class XdndTarget {
 public:
  // Announces the window as a drop target. The display and the window must
  // outlive the target.
  XdndTarget(Display* display, Window window);
  XdndTarget(const XdndTarget&) = delete;
  XdndTarget& operator=(const XdndTarget&) = delete;

  // Takes the event when it is part of the exchange with this window and
  // returns true; returns false for every other event, which the caller
  // hands on to its toolkit.
  bool HandleEvent(const XEvent& event);

  // True once a drop delivered at least one local path.
  bool dropped() const { return !firstPath_.empty(); }
  const std::string& firstPath() const { return firstPath_; }

 private:
  struct Atoms {
    Atom aware, enter, position, status, leave, drop, finished, selection,
        typeList, actionCopy, uriList, property;
  };

  void Send(Window to, Atom type, long l1, long l2, long l3, long l4);
  void Finish(bool accepted);
  bool TypesIncludeFileList(const XClientMessageEvent& enter);
  void OnClientMessage(const XClientMessageEvent& message);
  void OnListArrived(const XSelectionEvent& arrived);

  Display* display_;
  Window window_;
  Atoms atoms_;
  Window source_ = 0;          // the drag over the window now, 0 when none
  bool offersFiles_ = false;   // the drag offers text/uri-list
  bool awaitingList_ = false;  // asked the source for its list
  std::string firstPath_;
};

}  // namespace window

#endif  // WINDOW_XDND_TARGET_H_
