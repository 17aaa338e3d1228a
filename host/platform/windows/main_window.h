#pragma once

#include <windows.h>

#include <expected>
#include <functional>
#include <string>

namespace qs::platform {

// The borderless top-level window of the UI (the page draws its own title bar and
// window buttons), 1380 × 860 and at least 1100 × 680 logical pixels, created hidden.
// Closing it hides it. Event loop only.
class MainWindow {
 public:
  struct Events {
    // Where the page goes now: the client area less the resizing frame.
    std::function<void(RECT page)> resized;
    std::function<void()> moved;
    std::function<void(bool visible)> visibility_changed;
  };

  static std::expected<MainWindow*, std::string> create(Events events);

  HWND handle() const { return window_; }
  void show();
  void minimize();
  void toggle_maximize();
  // Hides, as closing does.
  void close();
  // Moves the window with the pointer, from the page's title bar.
  void start_dragging();
  bool visible() const;
  SIZE size() const;
  // The client area less the resizing frame, where the page goes.
  RECT page_bounds() const;

 private:
  explicit MainWindow(Events events) : events_(std::move(events)) {}
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);

  Events events_;
  HWND window_ = nullptr;
};

}  // namespace qs::platform
