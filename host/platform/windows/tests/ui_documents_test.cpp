/*
 * Looks up each UI file by name among the embedded resources, checks that it has a plausible size,
 * and checks that an unknown name yields nothing.
 */
#include "platform/windows/ui_documents.h"

#include <gtest/gtest.h>

namespace qs::platform {
namespace {

TEST(UiDocumentsTest, TheProgramHoldsTheUiBundle) {
  for (const char* name : {"index.html", "app.js", "app.css", "bridge.js", "relay.js"}) {
    auto document = ui_document(name);
    ASSERT_TRUE(document) << name;
    EXPECT_GT(document->size(), 100u) << name;
  }
  EXPECT_TRUE(ui_document("index.html")->starts_with("<!doctype html>"));
  EXPECT_FALSE(ui_document("missing.js"));
}

}  // namespace
}  // namespace qs::platform
