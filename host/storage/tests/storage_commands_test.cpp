#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <vector>
#include <system_error>

#include "app/app_context.h"
#include "app/tests/poison.h"
#include "ipc/registry.h"
#include "ipc/tests/fake_executor.h"
#include "storage/config_dir.h"
#include "storage/file_io.h"
#include "storage/storage_commands.h"
#include "storage/tests/temp_config_home.h"

namespace qs::storage {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string system_text(int error) { return std::system_category().message(error); }

struct StorageCommandsTest : ::testing::Test {
  testing::TempConfigHome home;
  ipc::testing::FakeExecutor executor;
  RecordingSleeper sleeper;
  AppContext app{executor, sleeper};
  ipc::Registry registry{executor};
  int tray_refreshes = 0;
  fs::path dir = home.config_home() / "com.dervel.quillspark";

  StorageCommandsTest() {
    register_storage_commands(registry, app);
    app.set_tray_refresh([this] { ++tray_refreshes; });
  }

  ipc::Reply call(std::string_view name, const json& args = json::object()) {
    std::optional<ipc::Reply> reply;
    registry.dispatch(name, args, [&](ipc::Reply r) { reply = std::move(r); });
    executor.drain();
    EXPECT_TRUE(reply) << name << " did not reply";
    return reply ? *reply : std::unexpected(std::string("no reply"));
  }

  void put(const char* name, std::string_view content) {
    fs::create_directories(dir);
    ASSERT_TRUE(write_file_atomically(dir / name, content));
  }
  std::string file(const char* name) { return read_file(dir / name).value_or("<unreadable>"); }
  json cache() { return app.shared().config.copy().value_or("<poisoned>"); }
};

TEST_F(StorageCommandsTest, SaveConfigWritesSortedTextCachesAndRefreshesTheTray) {
  auto reply = call("save_config", {{"cfg", json::parse(R"({"b": 1, "a": {"d": 2, "c": []}})")}});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(*reply, nullptr);
  EXPECT_EQ(file("config.json"), "{\n  \"a\": {\n    \"c\": [],\n    \"d\": 2\n  },\n  \"b\": 1\n}");
  EXPECT_FALSE(fs::exists(dir / "config.tmp"));
  EXPECT_EQ(cache(), json::parse(R"({"a": {"c": [], "d": 2}, "b": 1})"));
  EXPECT_EQ(tray_refreshes, 1);
  EXPECT_EQ(call("load_config"), cache());
}

TEST_F(StorageCommandsTest, FilesAreTouchedOnOneWorkerInTheOrderSent) {
  std::vector<std::string> replies;
  const auto record = [&](std::string what) {
    return [&replies, what](ipc::Reply r) { replies.push_back(what + (r ? "" : " " + r.error())); };
  };
  registry.dispatch("save_config", {{"cfg", "older"}}, record("save older"));
  registry.dispatch("save_state", {{"key", "k"}, {"value", 1}}, record("save state"));
  registry.dispatch("save_config", {{"cfg", "newer"}}, record("save newer"));
  registry.dispatch("load_config", json::object(), record("load"));
  EXPECT_TRUE(replies.empty());
  EXPECT_FALSE(fs::exists(dir / "config.json")) << "nothing is written on the event loop";
  ASSERT_EQ(executor.workers.size(), 1u) << "one serial worker takes them all";

  executor.workers.front()();
  executor.workers.pop_front();
  EXPECT_EQ(file("config.json"), "\"newer\"");
  EXPECT_TRUE(replies.empty()) << "replies go back through the event loop";
  executor.drain();
  EXPECT_EQ(replies, (std::vector<std::string>{"save older", "save state", "save newer", "load"}));
  EXPECT_EQ(cache(), "newer");
}

TEST_F(StorageCommandsTest, LoadConfigRepliesAndCachesWhatTheFileHolds) {
  struct Case {
    std::optional<std::string> content;  // nullopt: no file
    json value;
  };
  const Case cases[] = {
      {"42", 42}, {"{\"profiles\": []}", {{"profiles", json::array()}}}, {std::nullopt, nullptr},
      {"not json", nullptr}, {"", nullptr},
  };
  for (const auto& c : cases) {
    fs::remove(dir / "config.json");
    if (c.content) put("config.json", *c.content);
    ASSERT_TRUE(app.shared().config.with([](json& v) { v = "stale"; }));
    auto reply = call("load_config");
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ(*reply, c.value) << c.content.value_or("<none>");
    EXPECT_EQ(cache(), c.value);
    // Start-up reads the same way.
    ASSERT_TRUE(app.shared().config.with([](json& v) { v = "stale"; }));
    load_config_cache(app.shared());
    EXPECT_EQ(cache(), c.value);
  }
}

TEST_F(StorageCommandsTest, StateKeysAreStoredSideBySide) {
  EXPECT_EQ(call("load_state", {{"key", "written"}}), nullptr);
  ASSERT_TRUE(call("save_state", {{"key", "written"}, {"value", json::object()}}));
  EXPECT_EQ(call("load_state", {{"key", "written"}}), json::object());
  ASSERT_TRUE(call("save_state", {{"key", "mouseBackup"}, {"value", {{"p0", "00 01"}}}}));
  ASSERT_TRUE(call("save_state", {{"key", "written"}, {"value", {1.5}}}));
  EXPECT_EQ(file("state.json"),
            "{\n  \"mouseBackup\": {\n    \"p0\": \"00 01\"\n  },\n  \"written\": [\n    1.5\n  ]\n}");
  EXPECT_EQ(call("load_state", {{"key", "other"}}), nullptr);
  EXPECT_EQ(cache(), nullptr) << "state never touches the configuration cache";
}

TEST_F(StorageCommandsTest, StateThatIsNotAnObjectIsReplaced) {
  for (const char* content : {"[1, 2]", "garbage", "7"}) {
    put("state.json", content);
    EXPECT_EQ(call("load_state", {{"key", "0"}}), nullptr) << content;
    ASSERT_TRUE(call("save_state", {{"key", "written"}, {"value", "x"}}));
    EXPECT_EQ(file("state.json"), "{\n  \"written\": \"x\"\n}") << content;
  }
}

TEST_F(StorageCommandsTest, FailedWritesKeepTheFilesAndTheCache) {
  put("config.json", "{}");
  put("state.json", "{}");
  ASSERT_TRUE(app.shared().config.with([](json& v) { v = "cached"; }));
  fs::create_directory(dir / "config.tmp");  // the temporary cannot be created
  auto blocked_temporary = call("save_config", {{"cfg", 1}});
  ASSERT_FALSE(blocked_temporary);
  EXPECT_EQ(blocked_temporary.error(), system_text(EISDIR));
  EXPECT_EQ(file("config.json"), "{}");

  fs::remove(dir / "config.tmp");
  fs::remove(dir / "config.json");
  fs::create_directories(dir / "config.json" / "inside");  // the rename cannot replace it
  auto blocked_rename = call("save_config", {{"cfg", 1}});
  ASSERT_FALSE(blocked_rename);
  EXPECT_EQ(blocked_rename.error(), system_text(EISDIR));
  EXPECT_TRUE(fs::is_directory(dir / "config.json" / "inside"));

  fs::create_directory(dir / "state.tmp");
  auto blocked_state = call("save_state", {{"key", "k"}, {"value", 1}});
  ASSERT_FALSE(blocked_state);
  EXPECT_EQ(blocked_state.error(), system_text(EISDIR));
  EXPECT_EQ(file("state.json"), "{}");

  EXPECT_EQ(cache(), "cached");
  EXPECT_EQ(tray_refreshes, 0);
}

TEST_F(StorageCommandsTest, DataDirectoryFailureIsTheReplyOfEveryCommand) {
  fs::create_directories(home.root());
  ASSERT_TRUE(write_file_atomically(home.config_home(), "a file, not a directory"));
  ASSERT_TRUE(app.shared().config.with([](json& v) { v = "cached"; }));
  const std::pair<const char*, json> calls[] = {
      {"load_config", json::object()},
      {"save_config", {{"cfg", 1}}},
      {"load_state", {{"key", "k"}}},
      {"save_state", {{"key", "k"}, {"value", 1}}},
  };
  for (const auto& [name, args] : calls) {
    auto reply = call(name, args);
    ASSERT_FALSE(reply) << name;
    EXPECT_EQ(reply.error(), system_text(ENOTDIR)) << name;
  }
  EXPECT_EQ(cache(), "cached");
  load_config_cache(app.shared());
  EXPECT_EQ(cache(), nullptr) << "start-up without a data directory leaves the cache null";
}

TEST_F(StorageCommandsTest, DeletedDataDirectoryIsRecreated) {
  ASSERT_TRUE(call("save_state", {{"key", "k"}, {"value", 1}}));
  fs::remove_all(home.config_home());
  ASSERT_TRUE(call("save_config", {{"cfg", {{"a", 1}}}}));
  EXPECT_EQ(file("config.json"), "{\n  \"a\": 1\n}");
  fs::remove_all(home.config_home());
  EXPECT_EQ(call("load_state", {{"key", "k"}}), nullptr);
  EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(StorageCommandsTest, PoisonedCacheAnswersLockAfterTheFileIsWritten) {
  qs::testing::poison(app.shared().config);
  auto loaded = call("load_config");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), "lock");
  auto saved = call("save_config", {{"cfg", 5}});
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "lock");
  EXPECT_EQ(file("config.json"), "5");
  EXPECT_EQ(tray_refreshes, 0);
}

TEST(ConfigDirTest, FollowsXdgConfigHomeThenHome) {
  testing::TempConfigHome home;
  const char* old_home = std::getenv("HOME");
  const std::optional<std::string> saved_home = old_home ? std::optional<std::string>(old_home) : std::nullopt;
  ::setenv("HOME", home.root().c_str(), 1);
  struct Case {
    const char* xdg;  // nullptr: unset
    fs::path expected;
  };
  const Case cases[] = {
      {"/somewhere/cfg", "/somewhere/cfg"},
      {"", home.root() / ".config"},
      {"relative/cfg", home.root() / ".config"},  // only absolute paths count
      {nullptr, home.root() / ".config"},
  };
  for (const auto& c : cases) {
    if (c.xdg) ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(user_config_dir(), c.expected) << (c.xdg ? c.xdg : "<unset>");
  }
  if (saved_home) ::setenv("HOME", saved_home->c_str(), 1);
  else ::unsetenv("HOME");
}

}  // namespace
}  // namespace qs::storage
