/*
 * Checks file replacement, cleanup of temporaries and bounded reads against real files. The
 * fixture gives each test an empty folder and removes it afterwards; listing that folder shows
 * whether a save left anything behind. The data folder test stands apart and uses the user's real
 * application data.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <set>

#include "build_settings.h"
#include "platform/data_folder.h"
#include "platform/file_io.h"

namespace qs::platform {
namespace {

namespace fs = std::filesystem;

// Returns bare names, folders included, so a comparison with the expected set catches both missing
// and extra entries.
std::set<std::wstring> names_in(const fs::path& dir) {
  std::set<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().wstring());
  return names;
}

struct WindowsFileIoTest : ::testing::Test {
  // A folder with a non-ASCII name, as a user's profile folder may have.
  fs::path dir = fs::temp_directory_path() / (L"quillspark-\u00e9t\u00e9-" + std::to_wstring(GetCurrentProcessId()));
  fs::path file = dir / L"config.json";
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(WindowsFileIoTest, ReplacesTheFileAndLeavesNoTemporary) {
  ASSERT_TRUE(write_file_atomically(file, "old"));
  ASSERT_TRUE(write_file_atomically(file, "new \u00e9"));
  EXPECT_EQ(read_file(file), "new \u00e9");
  EXPECT_EQ(names_in(dir), std::set<std::wstring>{L"config.json"});
}

// A reader holding the file open may make the rename fail (it does under Wine): the save
// then fails whole, the old content and no temporary left, and the next save succeeds.
TEST_F(WindowsFileIoTest, AReplaceBlockedByAReaderFailsWhole) {
  ASSERT_TRUE(write_file_atomically(file, "old"));
  // Sharing read, write and delete lets others replace the file while this handle is open, so the
  // test accepts either outcome of the save.
  HANDLE reader = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  const auto blocked = write_file_atomically(file, "new");
  // Closed before the checks, so the later save no longer meets an open reader.
  CloseHandle(reader);
  if (!blocked) {
    EXPECT_FALSE(blocked.error().empty());
  }
  // The content must match the reported result: "new" after success, "old" after failure, never a
  // mixture.
  EXPECT_EQ(read_file(file), blocked ? "new" : "old");
  EXPECT_EQ(names_in(dir), std::set<std::wstring>{L"config.json"});
  ASSERT_TRUE(write_file_atomically(file, "newer"));
  EXPECT_EQ(read_file(file), "newer");
}

TEST_F(WindowsFileIoTest, AFailedReplaceLeavesTheFileAndNoTemporary) {
  ASSERT_TRUE(write_file_atomically(file, "old"));
  // A folder where the file should go cannot be replaced by a file.
  const fs::path blocked = dir / L"state.json";
  fs::create_directory(blocked);
  EXPECT_FALSE(write_file_atomically(blocked, "new"));
  EXPECT_TRUE(fs::is_directory(blocked));
  // The folder is still there under its name, and no third entry shows a leftover temporary.
  EXPECT_EQ(names_in(dir), (std::set<std::wstring>{L"config.json", L"state.json"}));
}

TEST_F(WindowsFileIoTest, StaleTemporariesOfTheStemGoAndNothingElse) {
  // Only the first name has the stem, a dot, six characters and ".tmp". The others have no middle
  // part, five characters (`ab12C`), or another stem, so they must stay.
  for (const wchar_t* name : {L"config.ab12CD.tmp", L"config.tmp", L"config.ab12C.tmp", L"other.ab12CD.tmp"}) {
    ASSERT_TRUE(write_file_atomically(dir / name, "x"));
  }
  // The name fits the pattern, but a folder is not to be removed.
  fs::create_directory(dir / L"config.zz99ZZ.tmp");
  remove_stale_temporaries(dir, "config");
  EXPECT_EQ(names_in(dir),
            (std::set<std::wstring>{L"config.tmp", L"config.ab12C.tmp", L"other.ab12CD.tmp", L"config.zz99ZZ.tmp"}));
}

TEST_F(WindowsFileIoTest, BoundedReadsSayWhatIsWrong) {
  // The fixture makes only the folder, so the file does not exist yet.
  EXPECT_TRUE(read_bounded_file(file, 10).error().missing);
  // Eleven bytes are one too many for a limit of 10, yet exactly fit a limit of 11: the bound is
  // inclusive.
  ASSERT_TRUE(write_file_atomically(file, std::string(11, 'x')));
  EXPECT_TRUE(read_bounded_file(file, 10).error().too_large);
  EXPECT_EQ(read_bounded_file(file, 11), std::string(11, 'x'));
}

TEST(WindowsDataFolderTest, TheDataFolderIsInTheRoamingApplicationData) {
  auto roaming = user_config_dir();
  ASSERT_TRUE(roaming) << roaming.error();
  auto dir = data_dir();
  ASSERT_TRUE(dir) << dir.error();
  EXPECT_EQ(*dir, *roaming / build::kAppIdentifier);
  // Asking for the path is enough: the folder must exist afterwards.
  EXPECT_TRUE(fs::is_directory(*dir));
}

}  // namespace
}  // namespace qs::platform
