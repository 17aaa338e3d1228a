#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qs::platform {

enum class ItemKind { plain, check, separator };

// One entry of the tray's menu, as the platform shows it; clicks report its id.
struct MenuItem {
  std::string id;
  ItemKind kind = ItemKind::plain;
  std::string text;
  bool enabled = true;
  bool checked = false;

  bool operator==(const MenuItem&) const = default;
};

using TrayMenu = std::vector<MenuItem>;

// The notification-area icon: a StatusNotifierItem over D-Bus on Linux, Shell_NotifyIconW
// with a popup menu on Windows. What the refresh changes on it; event loop only.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  virtual void set_menu(const TrayMenu& menu) = 0;
  virtual void set_hover_text(const std::string& text) = 0;
};

struct TrayIconOptions {
  std::string hover_text;
  TrayMenu menu;
  std::function<void()> activate;                           // primary (left) click on the icon
  std::function<void(const std::string& id)> item_clicked;  // a menu entry chosen
};

using TrayIconResult = std::expected<std::unique_ptr<TrayIcon>, std::string>;

// The application's icon in the system's notification area, its clicks coming back on
// the event loop. Null without an error where nothing could show it (Linux without a
// session bus): the application still runs. Event loop only.
TrayIconResult show_tray_icon(TrayIconOptions options);

// Just before the process ends: the icon leaves the notification area, and what it
// last answered (the reply to Quit) reaches the system first.
void end_tray_icon();

}  // namespace qs::platform
