#include "system/open_url.h"

#include <gio/gio.h>

namespace qs::system {

std::expected<void, int> launch_with_default_handler(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return {};
  const int code = error != nullptr ? error->code : 0;
  g_clear_error(&error);
  return std::unexpected(code);
}

ipc::Reply open_url(const std::string& url, const UriLauncher& launch, const SitePolicy& policy) {
  if (!link_allowed(url, policy)) {
    return std::unexpected("refused: only plain " + policy.publisher_domain + " URLs are allowed");
  }
  if (auto launched = launch(url); !launched) {
    return std::unexpected("g_app_info_launch_default_for_uri open failed (" +
                           std::to_string(launched.error()) + ")");
  }
  return nlohmann::json(nullptr);
}

}  // namespace qs::system
