/*
 * Drives the receiving side of an XDND drag on one window. HandleEvent filters raw events, routing
 * the four client messages to OnClientMessage and the selection reply to OnListArrived. Enter
 * records the source and whether it offers text/uri-list, each Position is answered with a Status
 * that accepts or refuses a copy, and Drop requests the list as a selection conversion. The reply
 * is parsed with FilePathsOfUriList before Finish reports the outcome. source_, offersFiles_ and
 * awaitingList_ carry the drag between these events.
 */
#include "window/xdnd_target.h"

#include <X11/Xatom.h>

#include <vector>

#include "window/uri_list.h"

namespace window {

XdndTarget::XdndTarget(Display* display, Window window)
    : display_(display), window_(window) {
  auto atom = [display](const char* name) {
    return XInternAtom(display, name, False);
  };
  atoms_ = {
      atom("XdndAware"),      atom("XdndEnter"),     atom("XdndPosition"),
      atom("XdndStatus"),     atom("XdndLeave"),     atom("XdndDrop"),
      atom("XdndFinished"),   atom("XdndSelection"), atom("XdndTypeList"),
      atom("XdndActionCopy"), atom("text/uri-list"), atom("DROPPED_FILES")};
  // XdndAware holds the protocol version the target speaks. Xlib takes 32-bit-format property data
  // as an array of long, hence the unsigned long here.
  unsigned long version = 5;
  XChangeProperty(display_, window_, atoms_.aware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&version), 1);
}

bool XdndTarget::HandleEvent(const XEvent& event) {
  // Only 32-bit client messages addressed to this window count, so data.l holds the longs the
  // sender filled in.
  if (event.type == ClientMessage && event.xclient.window == window_ &&
      event.xclient.format == 32) {
    Atom type = event.xclient.message_type;
    if (type == atoms_.enter || type == atoms_.position ||
        type == atoms_.leave || type == atoms_.drop) {
      OnClientMessage(event.xclient);
      return true;
    }
  }
  if (event.type == SelectionNotify && event.xselection.requestor == window_ &&
      event.xselection.selection == atoms_.selection) {
    OnListArrived(event.xselection);
    return true;
  }
  return false;
}

void XdndTarget::Send(Window to, Atom type, long l1, long l2, long l3,
                      long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display_;
  event.xclient.window = to;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  // Every XDND message carries the sender's window in its first long.
  event.xclient.data.l[0] = static_cast<long>(window_);
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display_, to, False, NoEventMask, &event);
  XFlush(display_);
}

void XdndTarget::Finish(bool accepted) {
  // With no drag in progress there is no one to tell.
  if (source_ == 0) return;
  // In XdndFinished, bit 0 of l[1] says whether the drop was accepted, and l[2] names the action
  // taken, or None when the drop was refused.
  Send(source_, atoms_.finished, accepted ? 1 : 0,
       accepted ? static_cast<long>(atoms_.actionCopy) : None, 0, 0);
  source_ = 0;
  offersFiles_ = false;
  awaitingList_ = false;
}

// The types of the drag: three in the message, or all in the source's
// XdndTypeList when it has more.
bool XdndTarget::TypesIncludeFileList(const XClientMessageEvent& enter) {
  // Bit 0 of l[1] is set when the source has more than three types; otherwise the types sit in
  // l[2] to l[4].
  if ((enter.data.l[1] & 1) == 0) {
    for (int i = 2; i <= 4; ++i) {
      if (static_cast<Atom>(enter.data.l[i]) == atoms_.uriList) return true;
    }
    return false;
  }
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool found = false;
  // Reads up to 1024 atoms from the source's window, so source_ must already be set.
  if (XGetWindowProperty(display_, source_, atoms_.typeList, 0, 1024, False,
                         XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && format == 32) {
    const Atom* types = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      if (types[i] == atoms_.uriList) found = true;
    }
  }
  if (data != nullptr) XFree(data);
  return found;
}

void XdndTarget::OnClientMessage(const XClientMessageEvent& message) {
  Window from = static_cast<Window>(message.data.l[0]);
  if (message.message_type == atoms_.enter) {
    source_ = from;
    awaitingList_ = false;
    offersFiles_ = TypesIncludeFileList(message);
  } else if (message.message_type == atoms_.position) {
    if (from != source_) return;
    // In XdndStatus, bit 0 of l[1] accepts the drag, the rectangle in l[2] and l[3] stays 0, and
    // l[4] is the action: copy or None.
    Send(source_, atoms_.status, offersFiles_ ? 1 : 0, 0, 0,
         offersFiles_ ? static_cast<long>(atoms_.actionCopy) : None);
  } else if (message.message_type == atoms_.leave) {
    // A Leave from another window is ignored, so it cannot end the current drag.
    if (from == source_) source_ = 0;
  } else if (message.message_type == atoms_.drop) {
    if (from != source_) return;
    if (!offersFiles_) {
      Finish(false);
      return;
    }
    awaitingList_ = true;
    // Asks for the list in our DROPPED_FILES property, stamped with the drop's time from l[2]. The
    // answer arrives as a SelectionNotify.
    XConvertSelection(display_, atoms_.selection, atoms_.uriList,
                      atoms_.property, window_,
                      static_cast<Time>(message.data.l[2]));
    XFlush(display_);
  }
}

void XdndTarget::OnListArrived(const XSelectionEvent& arrived) {
  // Ignores selection replies that no drop of ours asked for.
  if (!awaitingList_) return;
  std::string text;
  if (arrived.property != None) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // A file list large enough for the incremental transfer is refused
    // with the rest: its type is INCR, not text/uri-list.
    if (XGetWindowProperty(display_, window_, atoms_.property, 0, 1 << 20, True,
                           AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && type == atoms_.uriList && format == 8) {
      text.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) XFree(data);
  }
  // A refused conversion or a wrong type leaves text empty, which yields no paths and a refused
  // Finish.
  std::vector<std::string> paths = FilePathsOfUriList(text);
  Finish(!paths.empty());
  // Finish runs first, so the source hears the outcome. firstPath_ changes only on a drop that
  // produced a path.
  if (!paths.empty()) firstPath_ = paths.front();
}

}  // namespace window
