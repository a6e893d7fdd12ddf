// The picture window on Win32: a sizable window whose picture area, a
// child window with scroll bars of its own, draws the picture zoomed with
// StretchDIBits; the system's button and check box beneath it, and the
// status line painted at the bottom. New pictures come from any thread as
// a posted message. Linked into the programs; this file is the entry.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

#include "common/picture_window_entry.h"
#include "common/utf16_win32.h"
#include "window/picture_view.h"
#include "window/win32_failure.h"

namespace window {
namespace {

using common::Wide;

constexpr wchar_t kFrameClass[] = L"PixelConvertersPictureWindow";
constexpr wchar_t kAreaClass[] = L"PixelConvertersPictureArea";
constexpr UINT kHandedOver = WM_APP + 1;
constexpr int kButtonId = 1;
constexpr int kBoxId = 2;
constexpr COLORREF kAroundColour = RGB(24, 24, 24);

// The window that is up and what it shows, reached from the window
// procedures through the windows' user data. Lives on the entry's stack.
struct Shown {
  const PictureWindowRequest* request;
  HeldPicture picture{HeldPicture::Order::kBgrx};
  int zoom = 1;
  int scrollX = 0;  // the area's top-left corner, in zoomed pixels
  int scrollY = 0;
  bool closed = false;
  bool tracking = false;  // asked for the pointer's leaving the area
  HWND frame = nullptr;
  HWND area = nullptr;
  HWND button = nullptr;
  HWND box = nullptr;
  HFONT font = nullptr;
  HBRUSH around = nullptr;
  const std::string* pointedLine = nullptr;

  HandOver handOver{HeldPicture::Order::kBgrx};
};

Shown* ShownOf(HWND window) {
  return reinterpret_cast<Shown*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

RECT ClientOf(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return client;
}

RECT StatusRect(const Shown& shown) {
  RECT client = ClientOf(shown.frame);
  client.top = client.bottom - kStatusHeight;
  return client;
}

void ShowStatus(Shown* shown) {
  RECT status = StatusRect(*shown);
  InvalidateRect(shown->frame, &status, TRUE);
}

// (x, y): zoomed pixels of the picture; outside it for none.
void PointAt(Shown* shown, int x, int y) {
  const std::string* line = shown->picture.LineAtZoomed(x, y, shown->zoom);
  if (line == shown->pointedLine) return;
  shown->pointedLine = line;
  ShowStatus(shown);
}

// The area's whole size, scroll bars included.
SIZE AreaSize(const Shown& shown) {
  RECT outer;
  GetWindowRect(shown.area, &outer);
  return {outer.right - outer.left, outer.bottom - outer.top};
}

// The scroll bars and the scrolled place for the zoom and the area's size:
// a bar only where the zoomed picture does not fit, the room the bars take
// counted.
void UpdateScrolling(Shown* shown) {
  const int width = shown->picture.width() * shown->zoom;
  const int height = shown->picture.height() * shown->zoom;
  const SIZE whole = AreaSize(*shown);
  int seen_width = whole.cx, seen_height = whole.cy;
  for (int pass = 0; pass < 2; ++pass) {
    seen_width =
        whole.cx - (height > seen_height ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    seen_height =
        whole.cy - (width > seen_width ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  }
  shown->scrollX =
      std::clamp(shown->scrollX, 0, std::max(0, width - seen_width));
  shown->scrollY =
      std::clamp(shown->scrollY, 0, std::max(0, height - seen_height));
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = width - 1;
  info.nPage = static_cast<UINT>(std::max(seen_width, 0));
  info.nPos = shown->scrollX;
  SetScrollInfo(shown->area, SB_HORZ, &info, TRUE);
  info.nMax = height - 1;
  info.nPage = static_cast<UINT>(std::max(seen_height, 0));
  info.nPos = shown->scrollY;
  SetScrollInfo(shown->area, SB_VERT, &info, TRUE);
  InvalidateRect(shown->area, nullptr, FALSE);
}

// Zooms so that the picture's point under (anchor_x, anchor_y), area
// pixels, stays there where the scrolling allows.
void SetZoom(Shown* shown, int zoom, int anchor_x, int anchor_y) {
  zoom = std::clamp(
      zoom, 1, LargestZoom(shown->picture.width(), shown->picture.height()));
  shown->scrollX = static_cast<int>(
      (shown->scrollX + anchor_x) * int64_t{zoom} / shown->zoom - anchor_x);
  shown->scrollY = static_cast<int>(
      (shown->scrollY + anchor_y) * int64_t{zoom} / shown->zoom - anchor_y);
  shown->zoom = zoom;
  UpdateScrolling(shown);
  PointAt(shown, -1, -1);
}

void ZoomAtCentre(Shown* shown, int zoom) {
  RECT client = ClientOf(shown->area);
  SetZoom(shown, zoom, client.right / 2, client.bottom / 2);
}

int FittingZoom(const Shown& shown) {
  const SIZE whole = AreaSize(shown);
  return FitZoom(shown.picture.width(), shown.picture.height(), whole.cx,
                 whole.cy);
}

void PaintArea(HWND area, const Shown& shown) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(area, &paint);
  RECT client = ClientOf(area);
  FillRect(dc, &client, shown.around);
  const HeldPicture& picture = shown.picture;
  const int zoom = shown.zoom;
  const int width = client.right, height = client.bottom;
  // The picture's rows and columns that show, drawn from a band of rows.
  const int first_x = shown.scrollX / zoom;
  const int first_y = shown.scrollY / zoom;
  const int end_x =
      std::min(picture.width(), (shown.scrollX + width + zoom - 1) / zoom);
  const int end_y =
      std::min(picture.height(), (shown.scrollY + height + zoom - 1) / zoom);
  if (end_x > first_x && end_y > first_y) {
    BITMAPINFO band{};
    band.bmiHeader.biSize = sizeof band.bmiHeader;
    band.bmiHeader.biWidth = picture.width();
    band.bmiHeader.biHeight = -(end_y - first_y);  // top row first
    band.bmiHeader.biPlanes = 1;
    band.bmiHeader.biBitCount = 32;
    band.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, first_x * zoom - shown.scrollX,
                  first_y * zoom - shown.scrollY, (end_x - first_x) * zoom,
                  (end_y - first_y) * zoom, first_x, 0, end_x - first_x,
                  end_y - first_y, picture.Row(first_y), &band, DIB_RGB_COLORS,
                  SRCCOPY);
  }
  EndPaint(area, &paint);
}

void PaintStatus(HWND frame, const Shown& shown) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(frame, &paint);
  RECT status = StatusRect(shown);
  FillRect(dc, &status, GetSysColorBrush(COLOR_BTNFACE));
  const std::wstring text =
      Wide(shown.pointedLine != nullptr ? *shown.pointedLine
                                        : shown.picture.status());
  HGDIOBJ old_font = SelectObject(dc, shown.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  status.left += 6;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &status,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, old_font);
  EndPaint(frame, &paint);
}

// One scroll bar's message: the new place, in zoomed pixels.
int Scrolled(HWND area, int bar, WPARAM wparam, int place) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(area, bar, &info);
  switch (LOWORD(wparam)) {
    case SB_LINEUP:
      return place - 16;
    case SB_LINEDOWN:
      return place + 16;
    case SB_PAGEUP:
      return place - static_cast<int>(info.nPage);
    case SB_PAGEDOWN:
      return place + static_cast<int>(info.nPage);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      return info.nTrackPos;
    default:
      return place;
  }
}

void Wheel(Shown* shown, WPARAM wparam, LPARAM lparam) {
  POINT at = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  ScreenToClient(shown->area, &at);
  const int turn = GET_WHEEL_DELTA_WPARAM(wparam);
  if (turn != 0) SetZoom(shown, shown->zoom + (turn > 0 ? 1 : -1), at.x, at.y);
}

LRESULT CALLBACK AreaProcedure(HWND area, UINT message, WPARAM wparam,
                               LPARAM lparam) {
  Shown* shown = ShownOf(area);
  if (shown == nullptr) return DefWindowProcW(area, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      PaintArea(area, *shown);
      return 0;
    case WM_ERASEBKGND:  // painted whole in WM_PAINT
      return 1;
    case WM_HSCROLL:
      shown->scrollX = Scrolled(area, SB_HORZ, wparam, shown->scrollX);
      UpdateScrolling(shown);
      return 0;
    case WM_VSCROLL:
      shown->scrollY = Scrolled(area, SB_VERT, wparam, shown->scrollY);
      UpdateScrolling(shown);
      return 0;
    case WM_MOUSEMOVE:
      if (!shown->tracking) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, area, 0};
        shown->tracking = TrackMouseEvent(&track);
      }
      PointAt(shown, GET_X_LPARAM(lparam) + shown->scrollX,
              GET_Y_LPARAM(lparam) + shown->scrollY);
      return 0;
    case WM_MOUSELEAVE:
      shown->tracking = false;
      PointAt(shown, -1, -1);
      return 0;
    case WM_MOUSEWHEEL:
      Wheel(shown, wparam, lparam);
      return 0;
    default:
      return DefWindowProcW(area, message, wparam, lparam);
  }
}

// The children placed for the frame's inner size.
void Layout(const Shown& shown) {
  RECT client = ClientOf(shown.frame);
  const int width = client.right;
  const int area_height = std::max(0, int{client.bottom} - kBarsHeight);
  MoveWindow(shown.area, 0, 0, width, area_height, TRUE);
  MoveWindow(shown.button, 6, area_height + 4, 120, kControlsHeight - 8, TRUE);
  MoveWindow(shown.box, 136, area_height + 4, std::max(0, width - 142),
             kControlsHeight - 8, TRUE);
  InvalidateRect(shown.frame, nullptr, TRUE);
}

// Takes what other threads handed over: a new picture and status line.
void ApplyHandedOver(Shown* shown) {
  const HandOver::Taken taken = shown->handOver.TakeInto(&shown->picture);
  if (taken != HandOver::Taken::kNoPicture) {
    SetWindowTextW(shown->frame, Wide(shown->picture.title()).c_str());
    // Refitted only for a picture of another size: the user's zoom stays.
    ZoomAtCentre(shown, taken == HandOver::Taken::kSameSize
                            ? shown->zoom
                            : FittingZoom(*shown));
  }
  // The frames may have moved under the pointer.
  shown->pointedLine = nullptr;
  POINT at;
  if (GetCursorPos(&at) && ScreenToClient(shown->area, &at)) {
    RECT client = ClientOf(shown->area);
    if (PtInRect(&client, at)) {
      PointAt(shown, at.x + shown->scrollX, at.y + shown->scrollY);
    }
  }
  ShowStatus(shown);
}

// The keys, whichever child has the focus: true when one was used.
bool Key(Shown* shown, wchar_t key) {
  switch (ActionOfKey(key)) {
    case KeyAction::kZoomIn:
      ZoomAtCentre(shown, shown->zoom + 1);
      return true;
    case KeyAction::kZoomOut:
      ZoomAtCentre(shown, shown->zoom - 1);
      return true;
    case KeyAction::kFit:
      ZoomAtCentre(shown, FittingZoom(*shown));
      return true;
    case KeyAction::kPress:
      shown->request->pressed(shown->request->caller);
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK FrameProcedure(HWND frame, UINT message, WPARAM wparam,
                                LPARAM lparam) {
  Shown* shown = ShownOf(frame);
  if (shown == nullptr) return DefWindowProcW(frame, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      PaintStatus(frame, *shown);
      return 0;
    case WM_SIZE:
      Layout(*shown);
      UpdateScrolling(shown);
      return 0;
    case WM_GETMINMAXINFO: {
      RECT smallest = {0, 0, kSmallestWidth,
                       kSmallestPictureHeight + kBarsHeight};
      AdjustWindowRectEx(&smallest, WS_OVERLAPPEDWINDOW, FALSE, 0);
      auto* sizes = reinterpret_cast<MINMAXINFO*>(lparam);
      sizes->ptMinTrackSize = {smallest.right - smallest.left,
                               smallest.bottom - smallest.top};
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == kButtonId) {
        shown->request->pressed(shown->request->caller);
      } else if (LOWORD(wparam) == kBoxId) {
        shown->request->ticked(
            shown->request->caller,
            SendMessageW(shown->box, BM_GETCHECK, 0, 0) == BST_CHECKED);
      }
      SetFocus(frame);  // the keys stay the window's
      return 0;
    case WM_MOUSEWHEEL:
      Wheel(shown, wparam, lparam);
      return 0;
    case kHandedOver:
      ApplyHandedOver(shown);
      return 0;
    case WM_CLOSE:  // the close button, the system menu, Alt+F4
      shown->closed = true;
      return 0;
    default:
      return DefWindowProcW(frame, message, wparam, lparam);
  }
}

void HandOverPicture(void* window, const PictureWindowPicture* picture) {
  auto* shown = static_cast<Shown*>(window);
  shown->handOver.GivePicture(*picture);
  PostMessageW(shown->frame, kHandedOver, 0, 0);
}

void HandOverStatus(void* window, const char* text) {
  auto* shown = static_cast<Shown*>(window);
  shown->handOver.GiveStatus(text);
  PostMessageW(shown->frame, kHandedOver, 0, 0);
}

bool RegisterClasses(HINSTANCE instance) {
  WNDCLASSEXW frame_class{};
  frame_class.cbSize = sizeof frame_class;
  frame_class.lpfnWndProc = FrameProcedure;
  frame_class.hInstance = instance;
  frame_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  frame_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  frame_class.lpszClassName = kFrameClass;
  WNDCLASSEXW area_class = frame_class;
  area_class.lpfnWndProc = AreaProcedure;
  area_class.hbrBackground = nullptr;
  area_class.lpszClassName = kAreaClass;
  return RegisterClassExW(&frame_class) != 0 &&
         RegisterClassExW(&area_class) != 0;
}

// The frame sized for the first picture at the zoom that fits the screen's
// work area, and centred on it; nullptr when it cannot be made.
HWND MakeFrame(Shown* shown, HINSTANCE instance) {
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int screen_width = work.right - work.left;
  const int screen_height = work.bottom - work.top;
  const HeldPicture& picture = shown->picture;
  const OpeningSize size = OpeningSizeFor(picture.width(), picture.height(),
                                          screen_width, screen_height);
  shown->zoom = size.zoom;
  const int width = size.width;
  const int height = size.areaHeight + kBarsHeight;
  RECT outer = {0, 0, width, height};
  AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
  return CreateWindowExW(0, kFrameClass, Wide(picture.title()).c_str(),
                         WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                         work.left + (screen_width - width) / 2 + outer.left,
                         work.top + (screen_height - height) / 2 + outer.top,
                         outer.right - outer.left, outer.bottom - outer.top,
                         nullptr, nullptr, instance, nullptr);
}

// The children; the frame's user data is set last, so that its procedure
// sees a whole window.
void MakeChildren(Shown* shown, HINSTANCE instance) {
  const PictureWindowRequest& request = *shown->request;
  shown->area = CreateWindowExW(
      0, kAreaClass, L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, 0,
      1, 1, shown->frame, nullptr, instance, nullptr);
  shown->button = CreateWindowExW(
      0, L"BUTTON", Wide(request.buttonLabel).c_str(),
      WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 1, 1, shown->frame,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), instance,
      nullptr);
  shown->box = CreateWindowExW(
      0, L"BUTTON", Wide(request.boxLabel).c_str(),
      WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 1, 1, shown->frame,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBoxId)), instance, nullptr);
  for (HWND child : {shown->button, shown->box}) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(shown->font),
                 FALSE);
  }
  SendMessageW(shown->box, BM_SETCHECK,
               request.boxTicked != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  SetWindowLongPtrW(shown->area, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(shown));
  SetWindowLongPtrW(shown->frame, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(shown));
  Layout(*shown);
  UpdateScrolling(shown);
}

void CannotShow(const PictureWindowRequest& request, const char* what) {
  request.cannotShow(request.caller, FailureReason(what).c_str());
}

int Show(const PictureWindowRequest& request) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterClasses(instance)) {
    CannotShow(request, "register the window classes");
    return kPictureWindowFailed;
  }
  Shown shown;
  shown.request = &request;
  shown.picture.Take(*request.picture);
  shown.frame = MakeFrame(&shown, instance);
  if (shown.frame == nullptr) {
    CannotShow(request, "create the window");
    return kPictureWindowFailed;
  }
  shown.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  shown.around = CreateSolidBrush(kAroundColour);
  MakeChildren(&shown, instance);
  ShowWindow(shown.frame, SW_SHOWNORMAL);
  UpdateWindow(shown.frame);

  const PictureWindowControl control{&shown, HandOverPicture, HandOverStatus};
  request.opened(request.caller, &control);
  MSG message;
  while (!shown.closed) {
    BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0)
      request.abandon(request.caller, "the window's messages ended");
    // The keys go to the window whichever child has the focus.
    if (message.message == WM_CHAR &&
        Key(&shown, static_cast<wchar_t>(message.wParam))) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  request.closing(request.caller);
  SetWindowLongPtrW(shown.area, GWLP_USERDATA, 0);
  SetWindowLongPtrW(shown.frame, GWLP_USERDATA, 0);
  DestroyWindow(shown.frame);
  DeleteObject(shown.around);
  return kPictureWindowClosed;
}

}  // namespace
}  // namespace window

extern "C" int PictureWindowEntry1(const PictureWindowRequest* request) {
  return window::Show(*request);
}
