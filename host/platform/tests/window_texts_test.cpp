/*
 * Checks which language's texts are picked: the UI's once it is known, else the system's, with
 * English for whatever is not French.
 */
#include "platform/window_texts.h"

#include <gtest/gtest.h>

namespace qs::platform {
namespace {

TEST(WindowTexts, FollowTheUiLanguageOnceTold) {
  EXPECT_EQ(window_texts("fr", "en_US.UTF-8").select_all, "Tout sélectionner");
  EXPECT_EQ(window_texts("en", "fr_FR.UTF-8").select_all, "Select all");
  // A known UI language with no texts of its own falls to English, not to the French system
  // language.
  EXPECT_EQ(window_texts("de", "fr_FR.UTF-8").reload, "Reload");
  EXPECT_TRUE(window_texts("en", "").no_web_engine.starts_with("Quillspark needs the Microsoft Edge WebView2 Runtime"));
  EXPECT_TRUE(window_texts("fr", "").no_web_engine.starts_with("Quillspark a besoin du Microsoft Edge WebView2 Runtime"));
}

TEST(WindowTexts, FollowTheSystemLanguageBeforeTheUiTells) {
  EXPECT_EQ(window_texts("", "fr_FR.UTF-8").cut, "Couper");
  EXPECT_EQ(window_texts("", "fr").reload, "Recharger");
  EXPECT_EQ(window_texts("", "C").cut, "Cut");
  EXPECT_EQ(window_texts("", "").cut, "Cut");
}

}  // namespace
}  // namespace qs::platform
