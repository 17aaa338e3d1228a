#pragma once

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

}  // namespace qs::platform
