#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qs::system {

struct SitePolicy {
  std::array<std::string, 3> hosts;  // product site, maker site, publisher's domain
  std::string publisher_domain;
};

// The sites of this build.
const SitePolicy& build_site_policy();

// Links the UI may open: "https://" + an allowed host + "/" exactly, at most 2048
// bytes, and only ASCII letters, digits and -._~:/?#[]@!$'()*+,;=%.
bool link_allowed(std::string_view url, const SitePolicy& policy = build_site_policy());

}  // namespace qs::system
