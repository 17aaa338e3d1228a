/*
 * Drives `open_url` with a launcher that records instead of opening, to see which links reach it
 * and how its result becomes the reply. The last test goes through the real platform launcher, in
 * an environment where no handler can be found.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "build_settings.h"
#include "platform/open_link.h"
#include "storage/tests/temp_config_home.h"
#include "system/open_url.h"

namespace qs::system {
namespace {

// The returned launcher points back to this object, which must outlive it. `result` is read at
// each call, so a test can change the outcome between two calls.
struct FakeLauncher {
  std::expected<void, int> result;
  std::vector<std::string> opened;
  UriLauncher launcher() {
    return [this](const std::string& uri) {
      opened.push_back(uri);
      return result;
    };
  }
};

TEST(OpenUrlTest, RefusedLinksOpenNothing) {
  FakeLauncher fake;
  const std::string product = std::string("https://") + build::kProductHost + "/";
  // In order: no slash after the host, http instead of https, another scheme, and a space in the
  // path.
  for (const std::string& url : {product.substr(0, product.size() - 1), std::string("http://") + build::kPublisherDomain + "/",
                                 std::string("file:///etc/passwd"), product + "a b"}) {
    auto reply = open_url(url, fake.launcher());
    ASSERT_FALSE(reply) << url;
    EXPECT_EQ(reply.error(), std::string("refused: only plain ") + build::kPublisherDomain + " URLs are allowed");
  }
  EXPECT_TRUE(fake.opened.empty());
}

TEST(OpenUrlTest, AllowedLinksGoToTheLauncher) {
  FakeLauncher fake;
  const std::string url = std::string("https://") + build::kProductHost + "/help?x=%20#top";
  EXPECT_EQ(open_url(url, fake.launcher()), nullptr);
  EXPECT_EQ(fake.opened, std::vector<std::string>{url});

  // The link itself is still allowed, so the error can only come from the launcher, with its code
  // in the text.
  fake.result = std::unexpected(15);
  auto reply = open_url(url, fake.launcher());
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), "g_app_info_launch_default_for_uri open failed (15)");
}

// With no handler for a scheme, GIO's failure code comes back; nothing can be opened
// under an empty data directory.
TEST(OpenUrlTest, DefaultHandlerReportsTheGErrorCode) {
  storage::testing::TempConfigHome home;
  ::setenv("GIO_USE_VFS", "local", 1);
  ::setenv("XDG_DATA_HOME", (home.root() / "data").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (home.root() / "data-dirs").c_str(), 1);
  EXPECT_EQ(platform::open_link("quillspark-test-no-handler://x"), std::unexpected(15));
}

}  // namespace
}  // namespace qs::system
