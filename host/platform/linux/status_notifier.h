#pragma once

#include <gio/gio.h>

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "core/gref.h"
#include "platform/tray_icon.h"
#include "platform/linux/dbus_menu.h"

namespace qs::platform {

// A StatusNotifierItem: the desktop's tray host shows the icon, the hover text and
// the menu it reads over D-Bus, and tells us of clicks. It registers with the host's
// watcher whenever one appears, so the item outlives a restarted panel or a desktop
// that starts its tray late. Lives on the event loop.
class StatusNotifierItem final : public TrayIcon {
 public:
  struct Options {
    std::string id;
    std::string icon_name;
    std::string icon_theme_path;  // where the host finds the icon when it is not installed
    std::string hover_text;
    TrayMenu menu;
    std::function<void()> activate;  // primary click on the icon
    DbusMenu::ItemHandler item_clicked;
  };

  static std::expected<std::unique_ptr<StatusNotifierItem>, std::string> create(GDBusConnection* bus,
                                                                                Options options);
  ~StatusNotifierItem() override;
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

  void set_menu(const TrayMenu& menu) override;
  void set_hover_text(const std::string& text) override;
  const std::string& bus_name() const { return bus_name_; }

 private:
  StatusNotifierItem(GDBusConnection* bus, Options options);
  static void on_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                      GVariant*, GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* on_get_property(GDBusConnection*, const char*, const char*, const char*,
                                   const char* name, GError**, gpointer self);
  void register_with_watcher();

  GRef<GDBusConnection> bus_;
  Options options_;
  std::string bus_name_;
  std::unique_ptr<DbusMenu> menu_;
  guint registration_ = 0;
  guint name_owner_ = 0;
  guint watcher_watch_ = 0;
  bool name_acquired_ = false;
  bool watcher_present_ = false;
};

// The application's item on `bus`, its icon found in `icon_theme_path` when the
// application is not installed; the error is the D-Bus export's.
TrayIconResult status_notifier_on(GDBusConnection* bus, std::string icon_theme_path, TrayIconOptions options);

}  // namespace qs::platform
