#pragma once

#include <expected>
#include <functional>
#include <string>

#include "ipc/registry.h"
#include "system/link_policy.h"

namespace qs::system {

// Hands a link to the desktop's default handler without waiting for it; the error is
// a number identifying the failure.
using UriLauncher = std::function<std::expected<void, int>(const std::string& uri)>;

// GIO's default application for the URI's scheme (g_app_info_launch_default_for_uri);
// the error is the GError's code. Never goes through a shell.
std::expected<void, int> launch_with_default_handler(const std::string& uri);

// Opens the link when link_allowed() accepts it; the reply is null or the refusal or
// failure text.
ipc::Reply open_url(const std::string& url, const UriLauncher& launch,
                    const SitePolicy& policy = build_site_policy());

}  // namespace qs::system
