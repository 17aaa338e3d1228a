#include "platform/resume_watch.h"

#include <windows.h>

#include "platform/event_loop.h"

namespace qs::platform {
namespace {

constexpr wchar_t kWindowClass[] = L"QuillsparkResumeWatch";

LRESULT CALLBACK on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_POWERBROADCAST && wparam == PBT_APMRESUMEAUTOMATIC) {
    if (auto* resumed = reinterpret_cast<std::function<void()>*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
      (*resumed)();
    }
    return TRUE;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void watch_resumes(std::function<void()> resumed) {
  // Power broadcasts reach top-level windows, never message-only ones: a hidden window
  // of the event loop's thread hears them there, for the life of the process.
  run_on_event_loop([resumed = std::move(resumed)]() mutable {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = on_message;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kWindowClass;
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  window_class.hInstance, nullptr);
    if (window == nullptr) return;
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(new std::function<void()>(std::move(resumed))));
  });
}

}  // namespace qs::platform
