/*
 * Opens a link in the desktop's default application for it, and returns GLib's error code, or 0
 * without one, when that fails.
 */
#include "platform/open_link.h"

#include <gio/gio.h>

namespace qs::platform {

const std::string_view kLinkOpenerName = "g_app_info_launch_default_for_uri";

std::expected<void, int> open_link(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return {};
  const int code = error != nullptr ? error->code : 0;
  g_clear_error(&error);
  return std::unexpected(code);
}

}  // namespace qs::platform
