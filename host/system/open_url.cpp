/*
 * Checks a link against the site policy before handing it to the launcher, so a refused link never
 * reaches it. A launch error number is folded into the reply text.
 */
#include "system/open_url.h"

#include "platform/open_link.h"

namespace qs::system {

ipc::Reply open_url(const std::string& url, const UriLauncher& launch, const SitePolicy& policy) {
  if (!link_allowed(url, policy)) {
    return std::unexpected("refused: only plain " + policy.publisher_domain + " URLs are allowed");
  }
  if (auto launched = launch(url); !launched) {
    return std::unexpected(std::string(platform::kLinkOpenerName) + " open failed (" +
                           std::to_string(launched.error()) + ")");
  }
  return nlohmann::json(nullptr);
}

}  // namespace qs::system
