/*
 * Checks that find_icon_theme gives back the first root in its list that holds the application's
 * icon, on a made-up tree and then on the build tree's own icons.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/tests/temp_dir.h"
#include "platform/linux/icon_theme.h"

namespace qs::platform {
namespace {

namespace fs = std::filesystem;

TEST(IconThemeTest, FirstRootHoldingTheIcon) {
  qs::testing::TempDir temp;
  const fs::path& base = temp.path();
  fs::create_directories(base / "empty");
  fs::create_directories(base / "full/hicolor/scalable/apps");
  std::ofstream(base / "full/hicolor/scalable/apps/com.dervel.quillspark.svg") << "<svg/>";
  EXPECT_EQ(find_icon_theme({(base / "empty").string(), (base / "full").string()}), (base / "full").string());
  // A root that does not exist is passed over like an empty one; when none is left, the result is
  // an error.
  EXPECT_EQ(find_icon_theme({(base / "empty").string(), "/nonexistent"}), std::unexpected("default icon"));
}

TEST(IconThemeTest, TheBuildTreeHoldsTheIcon) {
  // Test executables live below the build tree, whose share/icons has the icon.
  auto found = find_icon_theme({QS_BUILD_ICONS});
  EXPECT_EQ(found, std::string(QS_BUILD_ICONS));
  EXPECT_FALSE(icon_theme_roots().empty());
}

}  // namespace
}  // namespace qs::platform
