/*
 * Checks how request addresses turn into names of embedded documents and how those names get a
 * content type. The first test runs a table of addresses against one origin, and the second relies
 * on the file suffix alone.
 */
#include "platform/ui_content.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qs::platform {
namespace {

constexpr const char* kOrigin = "https://quillspark.local/";

TEST(UiContentTest, MapsRequestsToEmbeddedDocuments) {
  const struct {
    const char* uri;
    std::optional<std::string> path;
  } cases[] = {
      {"https://quillspark.local/", "index.html"},
      {"https://quillspark.local/app.js?v=2#x", "app.js"},
      {"https://quillspark.local/#top", "index.html"},
      {"https://quillspark.local/../secret", std::nullopt},
      {"https://quillspark.local/a/..%2f/..", std::nullopt},
      {"https://quillspark.locale/app.js", std::nullopt},
      {"https://example.com/app.js", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ui_document_path(c.uri, kOrigin), c.path) << c.uri;
}

TEST(UiContentTest, NamesTheTypeOfEachDocument) {
  EXPECT_EQ(ui_content_type("index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(ui_content_type("app.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(ui_content_type("app.css"), "text/css; charset=utf-8");
  EXPECT_EQ(ui_content_type("icon.svg"), "image/svg+xml");
  EXPECT_EQ(ui_content_type("blob"), "application/octet-stream");
}

}  // namespace
}  // namespace qs::platform
