/*
 * Checks which links the policy lets through, first against a fixed policy of three hosts, then
 * against the one built into the program. The table pairs each URL with its verdict, covering the
 * scheme, the host, the characters after it and the length.
 */
#include <gtest/gtest.h>

#include "system/link_policy.h"

namespace qs::system {
namespace {

const SitePolicy kPolicy{{"quillspark.example.org", "www.example.org", "example.org"}, "example.org"};

// `size` must be at least 20, the length of the base URL, or the subtraction wraps around; 2048
// appends 2028 letters.
std::string padded_to(std::size_t size) {
  std::string url = "https://example.org/";
  url.append(size - url.size(), 'a');
  return url;
}

TEST(LinkAllowedTest, Table) {
  struct Case {
    std::string url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://quillspark.example.org/", true},
      {"https://quillspark.example.org", false},  // the prefix includes the slash
      {"https://www.example.org/help?x=1#top", true},
      {"https://example.org/a%20b", true},
      {"https://example.org/%zz", true},  // no check of what follows %
      {"http://example.org/", false},
      {"https://Example.org/", false},
      {"https://example.org.evil.test/", false},
      {"https://evil.test/https://example.org/", false},
      {"https://example.org/a b", false},
      {"https://example.org/<", false},
      {"https://example.org/\xC3\xA9", false},
      {"https://example.org/\"", false},
      {"https://example.org/a\\b", false},
      {"https://example.org/{}", false},
      {"https://example.org/\n", false},
      {padded_to(2048), true},
      {padded_to(2049), false},
  };
  for (const auto& c : cases) {
    // The message is cut at 80 characters so that a failing padded URL does not flood the output.
    EXPECT_EQ(link_allowed(c.url, kPolicy), c.allowed) << c.url.substr(0, 80);
  }
}

TEST(LinkAllowedTest, BuildPolicyAllowsItsOwnSites) {
  const auto& policy = build_site_policy();
  for (const auto& host : policy.hosts) {
    EXPECT_TRUE(link_allowed("https://" + host + "/", policy)) << host;
  }
}

}  // namespace
}  // namespace qs::system
