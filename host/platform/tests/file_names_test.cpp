/*
 * Runs link_without_replacing and move_without_replacing through one table of cases, each with the
 * source and target present or absent. After each call it checks the result, the error's flags and
 * what both files hold, so a refusal that still changed a file would fail.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/tests/temp_dir.h"
#include "core/utf8_path.h"
#include "platform/file_names.h"

namespace qs::platform {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, which differs from both texts the cases write.
std::string content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FileNamesTest, ANewNameNeverReplacesAFileAndSaysWhy) {
  using Give = std::expected<void, NameError> (*)(const fs::path&, const fs::path&);
  // The first two flags set up the files and the others are the expected outcome; exists and
  // missing are compared only when the call fails.
  struct Case {
    const char* name;
    Give give;
    bool from_exists;
    bool to_exists;
    bool ok, exists, missing;
    bool from_stays;
  };
  const Case cases[] = {
      {"link", link_without_replacing, true, false, true, false, false, true},
      {"link onto a file", link_without_replacing, true, true, false, true, false, true},
      {"link of nothing", link_without_replacing, false, false, false, false, true, false},
      {"move", move_without_replacing, true, false, true, false, false, false},
      {"move onto a file", move_without_replacing, true, true, false, true, false, true},
      {"move of nothing", move_without_replacing, false, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps files left by one from changing the next.
    testing::TempDir dir;
    // Non-ASCII names go through as they are.
    const fs::path from = dir.path() / path_from_utf8("config.json");
    const fs::path to = dir.path() / path_from_utf8("config.json.unreadable-été-1");
    if (c.from_exists) std::ofstream(from) << "mine";
    if (c.to_exists) std::ofstream(to) << "kept before";
    const auto given = c.give(from, to);
    EXPECT_EQ(given.has_value(), c.ok) << c.name;
    if (!given) {
      EXPECT_EQ(given.error().exists, c.exists) << c.name;
      EXPECT_EQ(given.error().missing, c.missing) << c.name;
      EXPECT_FALSE(given.error().text.empty()) << c.name;
    }
    // A link leaves the source in place beside the new name, while a successful move takes it
    // away; a refused move must leave it.
    EXPECT_EQ(fs::exists(from), c.from_stays) << c.name;
    if (c.from_stays) EXPECT_EQ(content(from), "mine") << c.name;
    if (c.to_exists) EXPECT_EQ(content(to), "kept before") << c.name << ": never replaced";
    if (c.ok) EXPECT_EQ(content(to), "mine") << c.name;
    EXPECT_EQ(utf8_text(to.filename()), "config.json.unreadable-été-1") << c.name;
  }
}

}  // namespace
}  // namespace qs::platform
