/*
 * Decides which links the application may open by matching the start of the URL against the
 * build's hosts and then checking every byte against a fixed ASCII set.
 */
#include "system/link_policy.h"

#include "build_settings.h"

namespace qs::system {
namespace {

constexpr std::size_t kMaxLinkBytes = 2048;
constexpr std::string_view kLinkPunctuation = "-._~:/?#[]@!$'()*+,;=%";

bool allowed_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         kLinkPunctuation.find(c) != std::string_view::npos;
}

}  // namespace

const SitePolicy& build_site_policy() {
  static const SitePolicy policy{{build::kProductHost, build::kMakerHost, build::kPublisherDomain},
                                 build::kPublisherDomain};
  return policy;
}

bool link_allowed(std::string_view url, const SitePolicy& policy) {
  if (url.size() > kMaxLinkBytes) return false;
  bool on_site = false;
  for (const auto& host : policy.hosts) {
    // The slash ends the host: with a.example allowed, a.example.net, a.example:81 and a URL
    // lacking the slash all fail.
    on_site = on_site || url.starts_with("https://" + host + "/");
  }
  if (!on_site) return false;
  for (char c : url) {
    if (!allowed_char(c)) return false;
  }
  return true;
}

}  // namespace qs::system
