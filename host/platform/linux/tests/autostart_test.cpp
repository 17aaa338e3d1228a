/*
 * Checks the autostart entry at two levels. The first test builds entries for awkward paths and
 * parses them with GLib, expecting the same path back. The fixture's tests send get_autostart and
 * set_autostart through a command registry and inspect the files left in a temporary config
 * folder.
 */
#include <gtest/gtest.h>

#include <glib.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "ipc/registry.h"
#include "ipc/tests/fake_executor.h"
#include "platform/file_io.h"
#include "platform/linux/autostart.h"
#include "storage/tests/temp_config_home.h"
#include "system/system_commands.h"

namespace qs::platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What a desktop reads back from an Exec value: the key file's string escapes,
// the shell-like quoting, then the %% field code.
std::vector<std::string> exec_as_launched(const std::string& entry) {
  g_autoptr(GKeyFile) file = g_key_file_new();
  EXPECT_TRUE(g_key_file_load_from_data(file, entry.data(), entry.size(), G_KEY_FILE_NONE, nullptr));
  g_autofree char* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
  EXPECT_NE(exec, nullptr);
  // EXPECT_NE records the failure but carries on, so a missing key has to leave here before the
  // parser gets a null string.
  if (exec == nullptr) return {};
  g_auto(GStrv) argv = nullptr;
  EXPECT_TRUE(g_shell_parse_argv(exec, nullptr, &argv, nullptr)) << exec;
  std::vector<std::string> args;
  for (char** arg = argv; arg != nullptr && *arg != nullptr; ++arg) {
    std::string text = *arg;
    // Drops one sign of each pair and searches on behind the one that stays: "100%%u" becomes
    // "100%u", and "%%%%" becomes "%%" rather than a single sign.
    for (auto at = text.find("%%"); at != std::string::npos; at = text.find("%%", at + 1)) text.erase(at, 1);
    args.push_back(text);
  }
  return args;
}

// TryExec is expected to hold the bare path, so only the key file's own escapes are undone here,
// with no shell quoting and no field codes. A missing key reads as an empty string.
std::string try_exec_read_back(const std::string& entry) {
  g_autoptr(GKeyFile) file = g_key_file_new();
  EXPECT_TRUE(g_key_file_load_from_data(file, entry.data(), entry.size(), G_KEY_FILE_NONE, nullptr));
  g_autofree char* value = g_key_file_get_string(file, "Desktop Entry", "TryExec", nullptr);
  return value != nullptr ? value : "";
}

TEST(AutostartEntryTest, ExecAndTryExecKeepAnyPath) {
  // The paths strain different layers: spaces, quotes, dollar signs and backticks the shell-like
  // quoting, the line break and tab the key file's escapes, the percent sign the field codes, and
  // the backslash more than one of them.
  const char* paths[] = {
      "/usr/bin/quillspark",     "/opt/My Apps/quill spark", "/home/a\"b/q", "/home/it's/q",
      "/home/$HOME/`id`/q",      "/home/back\\slash/q",      "/home/100%u/q", "/home/line\nbreak\t/q",
      "/home/andré/日本/q",
  };
  for (const char* path : paths) {
    EXPECT_EQ(exec_as_launched(autostart_entry(path)), (std::vector<std::string>{path, "--hidden"})) << path;
    EXPECT_EQ(try_exec_read_back(autostart_entry(path)), path);
  }
}

// The entry names the program that wrote it, which in these tests is the test binary.
std::string running_executable() { return fs::read_symlink("/proc/self/exe").string(); }

struct AutostartTest : ::testing::Test {
  // Declared first, because dir and entry below are computed from it.
  storage::testing::TempConfigHome home;
  ipc::testing::FakeExecutor executor;
  ipc::Registry registry{executor};
  fs::path dir = home.config_home() / "autostart";
  fs::path entry = dir / "quillspark.desktop";

  AutostartTest() {
    system::register_system_commands(registry, [](const std::string&) -> std::expected<void, int> { return {}; });
  }

  ipc::Reply call(std::string_view name, const json& args = json::object()) {
    // Stays empty if no reply arrives before dispatch() returns; the test then sees the error "no
    // reply" instead of reading an empty optional.
    std::optional<ipc::Reply> reply;
    registry.dispatch(name, args, [&](ipc::Reply r) { reply = std::move(r); });
    return reply.value_or(std::unexpected(std::string("no reply")));
  }
  std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& file : fs::directory_iterator(dir)) names.push_back(file.path().filename().string());
    return names;
  }
};

TEST_F(AutostartTest, EnableDisableRoundTrip) {
  const std::string expected = "[Desktop Entry]\nType=Application\nName=Quillspark\nIcon=com.dervel.quillspark\n"
                               "TryExec=" + running_executable() + "\n"
                               "Exec=\"" + running_executable() + "\" --hidden\n"
                               "X-GNOME-Autostart-enabled=true\n";
  EXPECT_EQ(call("get_autostart"), false);
  EXPECT_EQ(call("set_autostart", {{"enabled", false}}), nullptr) << "disabling a missing entry succeeds";
  EXPECT_EQ(call("get_autostart"), false);

  // A stale entry pointing to another place must be overwritten, not taken as good enough because
  // it exists.
  ASSERT_TRUE(platform::write_file_atomically(entry, "[Desktop Entry]\nExec=/old/place/quillspark --hidden\n"));
  // The second round shows that enabling twice leaves the same text, and the folder listing that
  // no temporary file stays behind.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(call("set_autostart", {{"enabled", true}}), nullptr);
    EXPECT_EQ(call("get_autostart"), true);
    EXPECT_EQ(platform::read_file(entry), expected);
    EXPECT_EQ(files(), std::vector<std::string>{"quillspark.desktop"});
  }

  EXPECT_EQ(call("set_autostart", {{"enabled", false}}), nullptr);
  EXPECT_EQ(call("get_autostart"), false);
  EXPECT_TRUE(files().empty());
}

TEST_F(AutostartTest, BlockedDirectoryAnswersTheSystemText) {
  fs::create_directories(home.config_home());
  // With a plain file in the folder's place, both writing and removing the entry fail with
  // ENOTDIR.
  ASSERT_TRUE(platform::write_file_atomically(dir, "a file where the directory belongs"));
  const std::string not_a_directory = std::system_category().message(ENOTDIR);
  for (bool enabled : {true, false}) {
    auto reply = call("set_autostart", {{"enabled", enabled}});
    ASSERT_FALSE(reply) << enabled;
    EXPECT_EQ(reply.error(), not_a_directory);
  }
  // The query has no error to pass on here: an entry that cannot be reached counts as disabled.
  EXPECT_EQ(call("get_autostart"), false);
}

}  // namespace
}  // namespace qs::platform
