#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <random>
#include <system_error>

#include "storage/file_io.h"
#include "storage/json_file.h"
#include "storage/tests/temp_config_home.h"

namespace qs::storage {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string system_text(int error) { return std::system_category().message(error); }

struct FileIoTest : ::testing::Test {
  testing::TempConfigHome home;
  fs::path file = home.root() / "config.json";
  fs::path temporary = home.root() / "config.tmp";
};

TEST_F(FileIoTest, ReplacesTheFileThroughItsTemporary) {
  ASSERT_TRUE(write_file_atomically(file, "old"));
  ASSERT_TRUE(write_file_atomically(file, "new"));
  EXPECT_EQ(read_file(file), "new");
  EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(FileIoTest, FailuresLeaveTheFileAndAnswerTheSystemText) {
  struct Case {
    const char* name;
    std::function<void(FileIoTest&)> block;
    fs::path target;  // relative to the scratch directory
    int error;
  };
  const Case cases[] = {
      {"temporary is a directory", [](FileIoTest& t) { fs::create_directory(t.temporary); }, "config.json",
       EISDIR},
      {"rename onto a directory",
       [](FileIoTest& t) {
         fs::remove(t.file);
         fs::create_directories(t.file / "inside");
       },
       "config.json", EISDIR},
      {"missing directory", [](FileIoTest&) {}, "missing/config.json", ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file);
    fs::remove_all(temporary);
    ASSERT_TRUE(write_file_atomically(file, "old"));
    c.block(*this);
    const bool file_was_regular = fs::is_regular_file(file);
    auto written = write_file_atomically(home.root() / c.target, "new");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), system_text(c.error));
    if (file_was_regular) EXPECT_EQ(read_file(file), "old");
    else EXPECT_TRUE(fs::is_directory(file));
  }
}

TEST_F(FileIoTest, ReadFailuresAreTheSystemText) {
  EXPECT_EQ(read_file(file).error(), system_text(ENOENT));
  fs::create_directory(file);
  EXPECT_EQ(read_file(file).error(), system_text(EISDIR));
}

TEST_F(FileIoTest, UnusableJsonFilesReadAsNull) {
  struct Case {
    const char* content;
    json value;
  };
  const Case cases[] = {
      {"42", 42},          {" [1, 2] ", {1, 2}}, {"", nullptr},
      {"{\"a\":", nullptr}, {"[1] x", nullptr},  {"\"\xff\"", nullptr},
  };
  EXPECT_EQ(read_json_file(file), nullptr);
  for (const auto& c : cases) {
    ASSERT_TRUE(write_file_atomically(file, c.content));
    EXPECT_EQ(read_json_file(file), c.value) << c.content;
  }
  fs::remove(file);
  fs::create_directory(file);
  EXPECT_EQ(read_json_file(file), nullptr);
}

// A writer killed at any moment leaves the previous or the new content, whole.
TEST_F(FileIoTest, KilledWriterLeavesOneWholeVersion) {
  const json versions[2] = {json(std::vector<int>(5000, 1)), json{{"key", std::string(30000, 'b')}}};
  ASSERT_TRUE(write_json_file(file, versions[0]));
  std::mt19937 random(7);
  for (int round = 0; round < 30; ++round) {
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(progress[0]);
      for (unsigned i = 1;; ++i) {
        if (!write_json_file(file, versions[i % 2])) ::_exit(1);
        const char saved = 's';
        if (::write(progress[1], &saved, 1) != 1) ::_exit(1);
      }
    }
    ::close(progress[1]);
    // Let the writer finish a few saves, then kill it somewhere inside the next one.
    for (unsigned saves = random() % 3; saves > 0; --saves) {
      char saved;
      ASSERT_EQ(::read(progress[0], &saved, 1), 1);
    }
    for (volatile unsigned spin = random() % 200000; spin > 0;) spin = spin - 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(progress[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";
    const json content = read_json_file(file);
    ASSERT_TRUE(content == versions[0] || content == versions[1]) << "round " << round;
  }
}

}  // namespace
}  // namespace qs::storage
