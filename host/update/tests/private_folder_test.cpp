/*
 * Checks the life of the private update folders on a real file system: how they are named and
 * placed, when they go with their object, and which leftovers a later sweep removes. Both tests
 * compare the complete list of names left under a temporary root, so a wrongly deleted entry shows
 * up as well as a forgotten one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/tests/temp_dir.h"
#include "update/private_folder.h"

namespace qs::update {
namespace {

namespace fs = std::filesystem;

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

TEST(PrivateFolderTest, MadeUnderTheRootAndRemovedWithItsFilesUnlessKept) {
  qs::testing::TempDir root;
  fs::path kept;
  {
    auto dropped = PrivateFolder::create(root.path());
    ASSERT_TRUE(dropped) << dropped.error();
    std::ofstream(dropped->path() / "Quillspark-update.msi") << "package";
    auto other = PrivateFolder::create(root.path());
    ASSERT_TRUE(other) << other.error();
    EXPECT_NE(other->path(), dropped->path());
    EXPECT_EQ(other->path().parent_path(), root.path());
    EXPECT_TRUE(other->path().filename().string().starts_with("quillspark-update-"));
    // The path is copied out because the object ends with this block, before the names are
    // compared.
    kept = other->path();
    other->keep();
  }
  EXPECT_EQ(names_in(root.path()), std::set<std::string>{kept.filename().string()});
}

// What earlier installs left goes, and nothing else.
TEST(PrivateFolderTest, EarlierUpdateFoldersAreRemovedWithWhatTheyHold) {
  qs::testing::TempDir root;
  // "quillspark-updates" lacks the hyphen after "update", so it must stay.
  for (const char* folder : {"quillspark-update-a1B2c3", "quillspark-update-Zz9Yy8", "quillspark-updates", "other"}) {
    fs::create_directories(root.path() / folder);
    std::ofstream(root.path() / folder / "Quillspark-update.cmd") << "@echo off\r\n";
  }
  // The prefix fits, but this is a plain file, and the sweep takes only folders.
  std::ofstream(root.path() / "quillspark-update-file") << "not a folder";
  remove_earlier_update_folders(root.path());
  EXPECT_EQ(names_in(root.path()), (std::set<std::string>{"quillspark-updates", "other", "quillspark-update-file"}));
  remove_earlier_update_folders(root.path() / "missing");  // nothing to do, no failure
}

}  // namespace
}  // namespace qs::update
