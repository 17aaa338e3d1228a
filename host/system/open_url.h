#pragma once

#include <expected>
#include <functional>
#include <string>

#include "ipc/registry.h"
#include "system/link_policy.h"

namespace qs::system {

// Hands a link to the desktop's default handler without waiting for it (platform::open_link
// or a test's stand-in); the error is a number identifying the failure.
using UriLauncher = std::function<std::expected<void, int>(const std::string& uri)>;

// Opens the link when link_allowed() accepts it; the reply is null or the refusal or
// failure text.
ipc::Reply open_url(const std::string& url, const UriLauncher& launch,
                    const SitePolicy& policy = build_site_policy());

}  // namespace qs::system
