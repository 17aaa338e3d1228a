/*
 * Drives atomic writes, stored-JSON reading and import reading against real files in a scratch
 * directory. The fixture names one target file there, and `others()` lists what lies beside it, so
 * that a test can tell whether a write left a temporary behind. Failures are provoked through the
 * system itself: a directory in the way, a file-size limit, two processes writing at once, a
 * writer killed at a random moment. Expected error texts come from `system_text`, and changes to
 * process-wide limits and signals are undone before the results are asserted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include <system_error>

#include "platform/file_io.h"
#include "storage/json_file.h"
#include "storage/tests/temp_config_home.h"

namespace qs::storage {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Asks the same category that names errno values, so that expectations follow the C library's
// wording instead of fixing it here.
std::string system_text(int error) { return std::system_category().message(error); }

struct FileIoTest : ::testing::Test {
  testing::TempConfigHome home;
  // Built from `home`, which therefore has to stay declared above it: members are initialised in
  // declaration order.
  fs::path file = home.root() / "config.json";

  // Files beside `file` other than `file` itself: stray temporaries.
  std::vector<std::string> others() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home.root())) {
      // Whole paths can be compared because the iterator forms each entry as the root joined with
      // a name, just as `file` is formed.
      if (entry.path() != file) names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(FileIoTest, ReplacesTheFileThroughATemporaryOfItsOwnReadableByTheOwnerOnly) {
  ASSERT_TRUE(platform::write_file_atomically(file, "old"));
  // Widened first, so that the mode checked below can only come from the new file and not from the
  // one it replaced.
  fs::permissions(file, fs::perms::all);
  ASSERT_TRUE(platform::write_file_atomically(file, "new"));
  EXPECT_EQ(platform::read_file(file), "new");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_THAT(others(), ::testing::IsEmpty());
}

TEST_F(FileIoTest, FailuresLeaveTheFileNoTemporaryAndAnswerTheSystemText) {
  struct Case {
    const char* name;
    // Runs after "old" has been written and puts the obstacle in place.
    std::function<void(FileIoTest&)> block;
    fs::path target;  // relative to the scratch directory
    int error;
  };
  const Case cases[] = {
      {"rename onto a directory",
       [](FileIoTest& t) {
         // The regular file has to go before a directory can take its name. The directory is given
         // content, so that it is not empty when the rename meets it.
         fs::remove(t.file);
         fs::create_directories(t.file / "inside");
       },
       "config.json", EISDIR},
      {"missing directory", [](FileIoTest&) {}, "missing/config.json", ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves a directory at this path, and the "old" write of the next case would
    // fail on it.
    fs::remove_all(file);
    ASSERT_TRUE(platform::write_file_atomically(file, "old"));
    c.block(*this);
    // Noted before the write, since it decides what must have survived: in the first case the
    // directory, in the second the untouched "old", as the target there is another path.
    const bool file_was_regular = fs::is_regular_file(file);
    auto written = platform::write_file_atomically(home.root() / c.target, "new");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), system_text(c.error));
    if (file_was_regular) EXPECT_EQ(platform::read_file(file), "old");
    else EXPECT_TRUE(fs::is_directory(file));
    EXPECT_THAT(others(), ::testing::IsEmpty());
  }
}

// A disk that fills up in the middle of a save: the temporary goes, the file stays.
TEST_F(FileIoTest, AWriteCutShortRemovesItsTemporary) {
  ASSERT_TRUE(platform::write_file_atomically(file, "old"));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Passing the size limit raises SIGXFSZ, which ends the process by default. Once it is ignored,
  // the write fails with EFBIG instead.
  auto* previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so an unprivileged process can raise it again. Of the 10000
  // bytes written below, at most 4096 fit, which cuts the write short after it has begun.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto written = platform::write_file_atomically(file, std::string(10000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  // The asserts wait until the limit and the signal are restored: a failed ASSERT returns at once
  // and would leave the later tests under the small limit.
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), system_text(EFBIG));
  EXPECT_EQ(platform::read_file(file), "old");
  EXPECT_THAT(others(), ::testing::IsEmpty());
}

TEST_F(FileIoTest, ReadFailuresAreTheSystemText) {
  EXPECT_EQ(platform::read_file(file).error(), system_text(ENOENT));
  // On Linux a directory can be opened for reading and only the read itself answers EISDIR, so
  // this failure differs in kind from the missing file above.
  fs::create_directory(file);
  EXPECT_EQ(platform::read_file(file).error(), system_text(EISDIR));
}

TEST_F(FileIoTest, StoredJsonIsMissingUsableOrUnusable) {
  using Kind = StoredJson::Kind;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    Kind kind;
    // Empty for the missing and the usable case; otherwise the exact reason that is reported.
    const char* problem;
  };
  auto content = [](std::string text) {
    // The text is captured by value because the closure runs long after `content` has returned. An
    // ASSERT in here leaves only the closure, not the test.
    return [text](const fs::path& path) { ASSERT_TRUE(platform::write_file_atomically(path, text)); };
  };
  // The depth case is one level over: the outer object plus 64 arrays make 65 levels against a
  // limit of 64.
  const Case cases[] = {
      {"no file", [](const fs::path&) {}, Kind::missing, ""},
      {"an object", content(" {\"a\": [1, \"\u00e9\"]} "), Kind::usable, ""},
      {"empty", content(""), Kind::unusable, "not JSON"},
      {"cut short", content("{\"a\":"), Kind::unusable, "not JSON"},
      {"trailing text", content("{} x"), Kind::unusable, "not JSON"},
      {"invalid UTF-8", content("{\"a\": \"\xff\"}"), Kind::unusable, "not JSON"},
      {"a number", content("42"), Kind::unusable, "not a JSON object"},
      {"an array", content("[1, 2]"), Kind::unusable, "not a JSON object"},
      {"a directory", [](const fs::path& path) { fs::create_directory(path); }, Kind::unusable,
       "not a regular file"},
      {"a FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, Kind::unusable,
       "not a regular file"},
      {"over 8 MiB",
       [](const fs::path& path) {
         ASSERT_TRUE(platform::write_file_atomically(path, "{}"));
         // Growing the file leaves a hole, so it passes the limit by one byte without 8 MiB being
         // written.
         fs::resize_file(path, kConfigLimits.max_bytes + 1);
       },
       Kind::unusable, "larger than 8 MiB"},
      {"over 64 levels", content("{\"a\": " + std::string(64, '[') + std::string(64, ']') + "}"), Kind::unusable,
       "nested too deeply (over 64 levels)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file);
    c.make(file);
    // Opening a FIFO that has no writer blocks a plain reader, so coming back from this call at
    // all is part of what is tested.
    const StoredJson found = read_json_file(file);
    EXPECT_EQ(found.kind, c.kind);
    EXPECT_EQ(found.problem, c.problem);
    // Only one case is usable, so a single document serves as the expectation; the others must
    // leave the value null.
    EXPECT_EQ(found.value, c.kind == Kind::usable ? json::parse(R"({"a": [1, "é"]})") : json());
  }
}

// A file chosen for an import may be anything, or be swapped for anything: nothing at its
// path can block the reader or make it read past the limits, and a link to a regular
// file is followed as any path is.
TEST_F(FileIoTest, AnImportReadsARegularFileWithinTheLimitsAndRefusesAnythingElseAtOnce) {
  const fs::path regular = home.root() / "setup.json";
  ASSERT_TRUE(platform::write_file_atomically(regular, R"({"profiles": []})"));
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    // True when the path gave no regular file to read, false when a file was there but its content
    // was refused.
    bool unreadable;
    std::string problem;  // empty: imported
  };
  auto content = [](std::string text) {
    return [text](const fs::path& path) { ASSERT_TRUE(platform::write_file_atomically(path, text)); };
  };
  auto link_to = [](fs::path target) { return [target](const fs::path& path) { fs::create_symlink(target, path); }; };
  // The deep binding has 303 levels: object, array and object around 300 arrays.
  const Case cases[] = {
      {"a regular file", content(R"({"profiles": []})"), false, ""},
      {"a link to a regular file", link_to(regular), false, ""},
      {"nothing", [](const fs::path&) {}, true, system_text(ENOENT)},
      {"a FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, true, "not a regular file"},
      {"a link to /dev/zero", link_to("/dev/zero"), true, "not a regular file"},
      {"a link to a directory", link_to(home.root()), true, "not a regular file"},
      {"over 8 MiB",
       [](const fs::path& path) {
         ASSERT_TRUE(platform::write_file_atomically(path, "{}"));
         fs::resize_file(path, kConfigLimits.max_bytes + 1);
       },
       false, "too large (over 8 MiB)"},
      {"a 300-deep binding", content(R"({"profiles": [{"bindings": )" + std::string(300, '[') + std::string(300, ']') + "}]}"),
       false, "nested too deeply (over 64 levels)"},
      {"not JSON", content("{ profiles:"), false, "not JSON"},
  };
  const fs::path chosen = home.root() / "chosen.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a symlink this way takes the link and not what it points to, so `regular` and the
    // scratch directory survive the link cases.
    fs::remove_all(chosen);
    c.make(chosen);
    const auto imported = read_import_file(chosen);
    if (c.problem.empty()) {
      ASSERT_TRUE(imported) << imported.error().text;
      EXPECT_EQ(*imported, json::parse(R"({"profiles": []})"));
    } else {
      ASSERT_FALSE(imported);
      EXPECT_EQ(imported.error().unreadable, c.unreadable);
      EXPECT_EQ(imported.error().text, c.problem);
    }
  }
}

// Two instances saving at once (possible without a session bus) never write into the
// same temporary: every save succeeds and the file is always one whole version.
TEST_F(FileIoTest, ConcurrentWritersNeverMixTheirSaves) {
  // Different letters and different lengths: a mix of the two, or a short version with the tail of
  // the long one, equals neither.
  const std::string versions[2] = {std::string(200000, 'a'), std::string(150000, 'b')};
  ASSERT_TRUE(platform::write_file_atomically(file, versions[0]));
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      for (int i = 0; i < 60; ++i) {
        // The child leaves through _exit, so that it runs neither the fixture's destructor, which
        // belongs to the parent, nor the rest of the test program.
        if (!platform::write_file_atomically(file, versions[w])) ::_exit(1);
      }
      ::_exit(0);
    }
  }
  int running = 2;
  while (running > 0) {
    const auto content = platform::read_file(file);
    ASSERT_TRUE(content == versions[0] || content == versions[1]);
    for (pid_t& writer : writers) {
      int status = 0;
      // WNOHANG keeps the parent reading while the writers work. The check for a positive pid
      // matters because waitpid takes 0 to mean a whole process group.
      if (writer > 0 && ::waitpid(writer, &status, WNOHANG) == writer) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
        writer = 0;
        --running;
      }
    }
  }
  EXPECT_THAT(others(), ::testing::IsEmpty());
}

// A writer killed at any moment leaves the previous or the new content, whole.
TEST_F(FileIoTest, KilledWriterLeavesOneWholeVersion) {
  // One version is a long array, the other a single long string, so their texts share little and a
  // partial file matches neither.
  const json versions[2] = {json{{"ones", std::vector<int>(5000, 1)}}, json{{"key", std::string(30000, 'b')}}};
  ASSERT_TRUE(write_json_file(file, versions[0]));
  // The seed fixes the sequence of delays; where the kill lands still depends on scheduling.
  std::mt19937 random(7);
  for (int round = 0; round < 30; ++round) {
    int progress[2];
    // The child sends one byte for each finished save, which lets the parent count them.
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(progress[0]);
      // Starts at 1, so the first save of the first round writes the version the file does not
      // hold yet.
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
      // Blocks until a save is done. If the child stops early, the read returns 0, because the
      // parent has closed its own writing end.
      ASSERT_EQ(::read(progress[0], &saved, 1), 1);
    }
    // Volatile, so that the empty loop is not optimised away. It spins up to 199999 times to move
    // the kill to different points of a save.
    for (volatile unsigned spin = random() % 200000; spin > 0;) spin = spin - 1;
    ::kill(child, SIGKILL);
    int status = 0;
    // The child must be reaped before the file is read, or a last rename could still be under way.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(progress[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";
    // Only the target is checked: a process ended by SIGKILL gets no chance to remove its
    // temporary.
    const json content = read_json_file(file).value;
    ASSERT_TRUE(content == versions[0] || content == versions[1]) << "round " << round;
  }
}

}  // namespace
}  // namespace qs::storage
