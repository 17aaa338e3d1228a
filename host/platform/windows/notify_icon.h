#pragma once

#include <windows.h>

#include <expected>
#include <memory>
#include <string>

#include "platform/tray_icon.h"

namespace qs::platform {

// The tray icon on Windows: Shell_NotifyIconW, its hover text, a left click that
// activates and a right click that opens the menu with TrackPopupMenu. It comes back
// when Explorer restarts. Lives on the event loop's thread, whose message loop serves it.
class NotifyIcon final : public TrayIcon {
 public:
  using Options = TrayIconOptions;

  // The icon is the executable's first icon resource, else the system's application icon.
  static std::expected<std::unique_ptr<NotifyIcon>, std::string> create(Options options);
  ~NotifyIcon() override;
  NotifyIcon(const NotifyIcon&) = delete;
  NotifyIcon& operator=(const NotifyIcon&) = delete;

  void set_menu(const TrayMenu& menu) override;
  void set_hover_text(const std::string& text) override;

  // The hidden window that receives the icon's messages, for tests that click it.
  HWND window() const { return window_; }
  // Shows the menu at the cursor and runs the chosen entry, as a right click does.
  void open_menu();

 private:
  explicit NotifyIcon(Options options) : options_(std::move(options)) {}
  static LRESULT CALLBACK on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  bool add_icon();
  NOTIFYICONDATAW icon_data() const;

  Options options_;
  HWND window_ = nullptr;
  HICON icon_ = nullptr;
  UINT taskbar_created_ = 0;
};

}  // namespace qs::platform
