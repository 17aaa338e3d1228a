/*
 * Creates the main window without a visible caption and turns its messages into calls on the
 * Events callbacks, which learn of size, position and visibility. `create` hands the object to the
 * system as a creation parameter; `procedure` stores it in the window and from then on forwards
 * messages to `handle_message`. Sizes are written in logical pixels and scaled by the window's
 * current DPI. Callbacks can run before `create` returns, since creating and resizing the window
 * send messages.
 */
#include "platform/windows/main_window.h"

#include "platform/windows/resize_border.h"
#include "platform/windows/system_text.h"

namespace qs::platform {
namespace {

constexpr int kWidth = 1380;
constexpr int kHeight = 860;
constexpr int kMinWidth = 1100;
constexpr int kMinHeight = 680;
constexpr const wchar_t* kClass = L"QuillsparkMainWindow";

// 96 DPI is a scale of 100%: at 144 DPI a width of 1380 becomes 2070.
int scaled(int logical, HWND window) { return MulDiv(logical, static_cast<int>(GetDpiForWindow(window)), 96); }

// The frame left around the page for resizing, in logical pixels.
constexpr int kResizeBorder = 4;

}  // namespace

std::expected<MainWindow*, std::string> MainWindow::create(Events events) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = procedure;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
  type.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  // The window's background colour, seen before the page paints.
  type.hbrBackground = CreateSolidBrush(RGB(0x09, 0x0c, 0x15));
  type.lpszClassName = kClass;
  // A class name registers once per process, so a second `create` ends here with an error.
  if (RegisterClassExW(&type) == 0) return std::unexpected(last_error_text());
  auto* self = new MainWindow(std::move(events));
  // A normal frame, whose caption is then taken away (WM_NCCALCSIZE): the system keeps
  // its resizing, snapping, minimizing and taskbar behaviour.
  HWND window = CreateWindowExW(0, kClass, L"Quillspark", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                kWidth, kHeight, nullptr, nullptr, instance, self);
  if (window == nullptr) {
    delete self;
    return std::unexpected(last_error_text());
  }
  // The DPI is known only once the window exists, so its size is corrected afterwards.
  // SWP_FRAMECHANGED makes the system ask for the client area again through WM_NCCALCSIZE.
  SetWindowPos(window, nullptr, 0, 0, scaled(kWidth, window), scaled(kHeight, window),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return self;
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    // Set here because `handle_message` uses `window_` while CreateWindowExW is still running.
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  // Still null for messages sent ahead of WM_NCCREATE, which get the default handling.
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self != nullptr ? self->handle_message(message, wparam, lparam)
                         : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT MainWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCALCSIZE:
      if (wparam == TRUE) {
        // No caption or border; maximized, the frame the system pushes off screen is
        // taken back so the page does not overflow the monitor.
        if (IsZoomed(window_)) {
          auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam);
          const int frame = GetSystemMetricsForDpi(SM_CXFRAME, GetDpiForWindow(window_)) +
                            GetSystemMetricsForDpi(SM_CXPADDEDBORDER, GetDpiForWindow(window_));
          InflateRect(&params->rgrc[0], -frame, -frame);
        }
        // Returning 0 with the rectangle untouched makes the whole window client area.
        return 0;
      }
      break;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      // Recomputed on each request, so the minimum follows the window to a monitor with another
      // DPI.
      limits->ptMinTrackSize = {scaled(kMinWidth, window_), scaled(kMinHeight, window_)};
      return 0;
    }
    case WM_CLOSE:
      // Closing hides: the page and its state live on until the process ends when idle.
      close();
      return 0;
    case WM_SHOWWINDOW:
      if (events_.visibility_changed) events_.visibility_changed(wparam != FALSE);
      // The default handling still has to run after the callback.
      break;
    case WM_NCHITTEST: {
      if (IsZoomed(window_)) break;
      RECT frame{};
      GetWindowRect(window_, &frame);
      // Screen coordinates are negative left of or above the primary monitor, hence the signed
      // casts. With the window's left edge at -1920, a low word of 63626 is -1910, which is 10
      // pixels into the window.
      const POINT at{static_cast<short>(LOWORD(lparam)) - frame.left, static_cast<short>(HIWORD(lparam)) - frame.top};
      return resize_hit(at, {frame.right - frame.left, frame.bottom - frame.top}, scaled(kResizeBorder, window_));
    }
    case WM_SIZE: {
      if (events_.resized) events_.resized(page_bounds());
      return 0;
    }
    case WM_MOVE:
      if (events_.moved) events_.moved();
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      // Taking the system's proposed rectangle keeps the window's apparent size on the new
      // monitor.
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

void MainWindow::show() {
  ShowWindow(window_, SW_SHOW);
  // SW_SHOW alone leaves a minimized window minimized.
  if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
  SetForegroundWindow(window_);
}

void MainWindow::minimize() { ShowWindow(window_, SW_MINIMIZE); }

void MainWindow::toggle_maximize() { ShowWindow(window_, IsZoomed(window_) ? SW_RESTORE : SW_MAXIMIZE); }

void MainWindow::close() { ShowWindow(window_, SW_HIDE); }

void MainWindow::start_dragging() {
  // The system's move loop needs the mouse, so any capture is given up first. The message then
  // poses as a press on the missing caption, and the call returns when the drag ends.
  ReleaseCapture();
  SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

bool MainWindow::visible() const { return IsWindowVisible(window_) != FALSE; }

RECT MainWindow::page_bounds() const {
  RECT client{};
  GetClientRect(window_, &client);
  // Qualified, because the member of the same name hides the free function.
  return platform::page_bounds(client, scaled(kResizeBorder, window_), IsZoomed(window_));
}

// The outer size in physical pixels, resize border included.
SIZE MainWindow::size() const {
  RECT frame{};
  GetWindowRect(window_, &frame);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace qs::platform
