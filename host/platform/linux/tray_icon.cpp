/*
 * Puts the application's icon in the desktop's tray through a StatusNotifierItem on the session
 * bus. show_tray_icon finds the icon's folder, then the bus, and hands both with the options to
 * status_notifier_on.
 */
#include "platform/tray_icon.h"

#include "core/gref.h"
#include "platform/linux/icon_theme.h"
#include "platform/linux/status_notifier.h"

namespace qs::platform {

// Works on whichever bus connection the caller passes.
TrayIconResult status_notifier_on(GDBusConnection* bus, std::string icon_theme_path, TrayIconOptions options) {
  auto item = StatusNotifierItem::create(bus, {.id = "main-tray",
                                               .icon_name = kIconName,
                                               .icon_theme_path = std::move(icon_theme_path),
                                               .hover_text = std::move(options.hover_text),
                                               .menu = std::move(options.menu),
                                               .activate = std::move(options.activate),
                                               .item_clicked = std::move(options.item_clicked)});
  if (!item) return std::unexpected(item.error());
  return std::move(*item);
}

TrayIconResult show_tray_icon(TrayIconOptions options) {
  auto icons = find_icon_theme(icon_theme_roots());
  // A missing icon is an error even where no bus would be found, as it is looked for first.
  if (!icons) return std::unexpected(icons.error());
  // No session bus: nobody could show an icon, yet the application still works.
  GRef<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  // A null icon is a success, so callers must check the pointer as well.
  if (!bus) return nullptr;
  return status_notifier_on(bus.get(), std::move(*icons), std::move(options));
}

// The item goes with the process's bus connection.
void end_tray_icon() {
  GRef<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  // Blocks until queued messages are written out, so none is lost when the process exits.
  if (bus) g_dbus_connection_flush_sync(bus.get(), nullptr, nullptr);
}

}  // namespace qs::platform
