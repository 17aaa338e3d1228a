#include "platform/linux/dbus_export.h"

namespace qs::platform {

std::expected<guint, std::string> export_object(GDBusConnection* bus, const char* path,
                                                const char* introspection,
                                                const GDBusInterfaceVTable& vtable, gpointer self) {
  GError* error = nullptr;
  guint registration = 0;
  if (GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, &error)) {
    registration =
        g_dbus_connection_register_object(bus, path, node->interfaces[0], &vtable, self, nullptr, &error);
    g_dbus_node_info_unref(node);
  }
  if (registration != 0) return registration;
  std::string text = error != nullptr ? error->message : std::string("cannot export ") + path;
  g_clear_error(&error);
  return std::unexpected(text);
}

}  // namespace qs::platform
