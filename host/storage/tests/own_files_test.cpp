/*
 * Builds a data directory, a folder outside it and several links between the two, then asks
 * `is_data_file` about paths that reach the program's files by different routes.
 */
#include <gtest/gtest.h>

#include "platform/data_folder.h"
#include "platform/file_io.h"
#include "storage/own_files.h"
#include "storage/tests/temp_config_home.h"

namespace qs::storage {
namespace {

namespace fs = std::filesystem;

TEST(OwnFilesTest, TheDataDirectorysFilesAreOursUnderAnyName) {
  testing::TempConfigHome home;
  const fs::path dir = platform::data_dir().value();
  ASSERT_TRUE(platform::write_file_atomically(dir / "config.json", "{}"));
  ASSERT_TRUE(platform::write_file_atomically(dir / "state.json", "{}"));
  const fs::path elsewhere = home.root() / "exports";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(dir, home.root() / "linked-dir");
  // A hard link has no path leading back to the data directory, so only comparing it with each
  // entry there reveals it.
  fs::create_hard_link(dir / "state.json", elsewhere / "hard-linked.json");
  fs::create_symlink(dir / "config.json", elsewhere / "linked.json");
  ASSERT_TRUE(platform::write_file_atomically(elsewhere / "mine.json", "{}"));

  struct Case {
    fs::path target;
    bool own;
  };
  // "new.json" does not exist yet but is ours because its parent is the data directory; under the
  // missing folder neither parent nor file can be matched, so the answer is false.
  const Case cases[] = {
      {dir / "config.json", true},
      {dir / "state.json", true},
      {dir / "new.json", true},
      {elsewhere / ".." / "config" / dir.filename() / "config.json", true},
      {home.root() / "linked-dir" / "config.json", true},
      {elsewhere / "hard-linked.json", true},
      {elsewhere / "linked.json", true},
      {elsewhere / "mine.json", false},
      {elsewhere / "new.json", false},
      {home.root() / "missing-dir" / "config.json", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_data_file(c.target), c.own) << c.target;
}

}  // namespace
}  // namespace qs::storage
