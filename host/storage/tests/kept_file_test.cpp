/*
 * Checks how `keep_aside` names and preserves files, with a fixed time and the zone set to UTC so
 * that the names can be written out here. Each test works in its own temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/tests/temp_dir.h"
#include "platform/file_io.h"
#include "storage/kept_file.h"

namespace qs::storage {
namespace {

namespace fs = std::filesystem;

// 2026-12-15 06:53:39 UTC.
constexpr std::time_t kAt = 1797317619;

// Local time is UTC while it lives, so that kept names are known in advance.
class UtcClock {
 public:
  UtcClock() {
    // Copied, since the setenv below may invalidate the pointer getenv returned.
    if (const char* tz = std::getenv("TZ")) previous_ = tz;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  ~UtcClock() {
    if (previous_) ::setenv("TZ", previous_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  // Empty when TZ was not set, so that the destructor unsets it instead of leaving an empty value.
  std::optional<std::string> previous_;
};

struct KeptFileTest : ::testing::Test {
  UtcClock utc;
  qs::testing::TempDir dir;
  fs::path file = dir.path() / "state.json";
};

TEST_F(KeptFileTest, NamesCarryTheLocalTimeThenACount) {
  EXPECT_EQ(kept_name(file, kAt), "state.json.unreadable-20261215-065339");
  EXPECT_EQ(kept_name(file, kAt, 3), "state.json.unreadable-20261215-065339-3");
}

TEST_F(KeptFileTest, KeepsTheBytesAndNeverReplacesAnEarlierKeptFile) {
  ASSERT_TRUE(platform::write_file_atomically(file, "first {"));
  auto first = keep_aside(file, kAt);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->filename(), "state.json.unreadable-20261215-065339");

  ASSERT_TRUE(platform::write_file_atomically(file, "second ["));
  // The same second as the first keep: the plain name is taken, so the count starts at 2.
  auto second = keep_aside(file, kAt);
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(second->filename(), "state.json.unreadable-20261215-065339-2");

  EXPECT_EQ(platform::read_file(*first), "first {");
  EXPECT_EQ(platform::read_file(*second), "second [");
}

TEST_F(KeptFileTest, ADirectoryIsMovedWithItsContent) {
  fs::create_directories(file / "inside");
  auto kept = keep_aside(file, kAt);
  ASSERT_TRUE(kept) << kept.error();
  // For a directory the original must be gone, not merely duplicated.
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::is_directory(*kept / "inside"));
}

TEST_F(KeptFileTest, NothingToKeepIsTheSystemText) {
  auto kept = keep_aside(file, kAt);
  ASSERT_FALSE(kept);
  // With no file there, the error is the plain ENOENT text.
  EXPECT_EQ(kept.error(), std::system_category().message(ENOENT));
}

}  // namespace
}  // namespace qs::storage
