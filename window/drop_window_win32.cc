// The drop window on Win32: a plain window of fixed size that paints the
// dark drawing area with its texts, holds the option boxes as the system's
// check box buttons and takes dropped files as WM_DROPFILES. Linked into the
// programs; this file is the window's entry.
// clang-format off
// (windows.h first: shellapi.h needs its types.)
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <string>
#include <vector>

#include "common/drop_window_entry.h"
#include "common/utf16_win32.h"
#include "window/layout.h"
#include "window/win32_failure.h"

namespace window {
namespace {

using common::Utf8;
using common::Wide;

constexpr wchar_t kClassName[] = L"PixelConvertersDropWindow";
constexpr int kFirstBoxId = 100;

// The window's state, reached from the window procedure through the
// window's user data. Lives on the entry's stack while the window is up.
struct Shown {
  const DropWindowRequest* request;
  std::vector<std::wstring> texts;
  HFONT font;
  HBRUSH areaBrush;
  bool closed = false;
  bool dropped = false;
  std::string firstPath;
};

void Paint(HWND window, const Shown& shown) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT area = {0, 0, kAreaWidth, kAreaHeight};
  FillRect(dc, &area, shown.areaBrush);
  // Text running past the area's right edge is cut off there.
  IntersectClipRect(dc, 0, 0, kAreaWidth, kAreaHeight);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(kTextColour.red, kTextColour.green, kTextColour.blue));
  HGDIOBJ old_font = SelectObject(dc, shown.font);
  for (size_t i = 0; i < shown.texts.size(); ++i) {
    const DropWindowText& text = shown.request->texts[i];
    TextOutW(dc, text.x, text.y, shown.texts[i].c_str(),
             static_cast<int>(shown.texts[i].size()));
  }
  SelectObject(dc, old_font);
  EndPaint(window, &paint);
}

// The first file of a drop; a drop of no file leaves the window waiting.
void TakeDrop(HDROP drop, Shown* shown) {
  UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0 && length > 0) {
    std::wstring path(length + 1, L'\0');
    DragQueryFileW(drop, 0, &path[0], length + 1);
    path.resize(length);
    shown->firstPath = Utf8(path);
    shown->dropped = true;
  }
  DragFinish(drop);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                 LPARAM lparam) {
  auto* shown =
      reinterpret_cast<Shown*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (shown != nullptr) {
    switch (message) {
      case WM_PAINT:
        Paint(window, *shown);
        return 0;
      case WM_CLOSE:  // the close button, the system menu, Alt+F4
        shown->closed = true;
        return 0;
      case WM_DROPFILES:
        TakeDrop(reinterpret_cast<HDROP>(wparam), shown);
        return 0;
      default:
        break;
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Registers the window class and creates the window, centred, with the
// caption; nullptr, after the request's cannotShow, when either fails.
HWND CreateDropWindow(HINSTANCE instance, const DropWindowRequest& request) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = WindowProcedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kClassName;
  if (RegisterClassExW(&window_class) == 0) {
    request.cannotShow(request.caller,
                       FailureReason("register the window class").c_str());
    return nullptr;
  }

  // Title bar with the system menu and close button; no sizing border.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  const DWORD ex_style = WS_EX_ACCEPTFILES;
  RECT frame = {0, 0, kWindowWidth, kWindowHeight};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred: the inner area in the middle of the screen.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2 + frame.left;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2 + frame.top;
  HWND window =
      CreateWindowExW(ex_style, kClassName, Wide(kCaption).c_str(), style, x, y,
                      width, height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) {
    request.cannotShow(request.caller,
                       FailureReason("create the window").c_str());
  }
  return window;
}

// The request's tick boxes, as buttons of the window in its font.
std::vector<HWND> AddBoxes(HINSTANCE instance, HWND window, HFONT font,
                           const DropWindowRequest& request) {
  std::vector<HWND> boxes;
  for (size_t i = 0; i < request.boxCount; ++i) {
    const DropWindowBox& box = request.boxes[i];
    HWND button = CreateWindowExW(
        0, L"BUTTON", Wide(box.label).c_str(),
        WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, box.x, box.y, box.width,
        box.height, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstBoxId + i)),
        instance, nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    boxes.push_back(button);
  }
  return boxes;
}

int Show(const DropWindowRequest& request) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HWND window = CreateDropWindow(instance, request);
  if (window == nullptr) return kDropWindowFailed;

  Shown shown;
  shown.request = &request;
  for (size_t i = 0; i < request.textCount; ++i) {
    shown.texts.push_back(Wide(request.texts[i].text));
  }
  shown.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  shown.areaBrush = CreateSolidBrush(
      RGB(kAreaColour.red, kAreaColour.green, kAreaColour.blue));
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&shown));
  const std::vector<HWND> boxes =
      AddBoxes(instance, window, shown.font, request);
  DragAcceptFiles(window, TRUE);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);

  MSG message;
  while (!shown.closed && !shown.dropped) {
    BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      request.abandon(request.caller, "the window's messages ended");
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (!shown.dropped) return kDropWindowClosed;

  // The boxes are read before the window goes.
  std::vector<unsigned char> ticked;
  for (HWND box : boxes) {
    ticked.push_back(SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED);
  }
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
  DeleteObject(shown.areaBrush);
  request.dropped(request.caller, shown.firstPath.c_str(), ticked.data());
  return kDropWindowDropped;
}

}  // namespace
}  // namespace window

extern "C" int DropWindowEntry1(const DropWindowRequest* request) {
  return window::Show(*request);
}
