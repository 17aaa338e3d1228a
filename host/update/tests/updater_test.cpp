/*
 * Drives Updater against a loopback HTTPS server: check() reads /version.json, and install()
 * fetches a package and its .sig, verifies them, writes package and script to a private folder,
 * starts the script and asks the program to exit. The fixture replaces the last steps with
 * recorders, so elevated and exits show whether an install got that far and temp shows what it
 * left on disk. Tests first adjust settings, env and the served answers, then build an Updater
 * from them. The last tests go through the registered commands, whose work waits in a fake
 * executor until drain().
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>

#include "core/tests/temp_dir.h"
#include "ipc/registry.h"
#include "ipc/tests/fake_executor.h"
#include "platform/file_io.h"
#include "update/checked_ahead.h"
#include "update/package_signature.h"
#include "update/tests/https_test_server.h"
#include "update/tests/test_key.h"
#include "update/update_commands.h"
#include "update/updater.h"

namespace qs::update {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

// Bare file names in no set order; the iterator throws if the folder is missing.
std::vector<fs::path> files_in(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename());
  return files;
}

// The archive mark "!<arch>\n" is 8 characters long, so a size of 5000 gives 8 + 4992 bytes. A
// size below 8 would wrap around in the subtraction.
std::string deb_of_size(std::size_t size) { return "!<arch>\n" + std::string(size - 8, 'd'); }

// Member order matters: package_url is built from server, which must exist first. The lambdas in
// env hold this fixture's address, so no Updater may outlive the test.
struct UpdaterTest : ::testing::Test {
  testing::HttpsTestServer server;
  qs::testing::TempDir temp;
  testing::TestKey publisher;
  UpdateSettings settings;
  InstallEnv env;
  std::vector<fs::path> elevated;
  bool accept_elevation = true;
  int exits = 0;
  const std::string package_url = server.base() + "quillspark_0.2.0_amd64.deb";

  UpdaterTest() {
    settings.host = server.host();
    settings.base = server.base();
    settings.sites = {{"quillspark.example.org", server.host(), "example.org"}, "example.org"};
    settings.public_key = publisher.public_key();
    settings.ca_file = testing::HttpsTestServer::ca_file();
    settings.timeout = 5000ms;
    // The cap behind "over 8 KiB" in the error texts: a package of 5000 bytes passes, one of 10000
    // does not.
    settings.max_body = 8192;
    env.folder_root = temp.path();
    env.own_executable = [] { return fs::path("/opt/quillspark/bin/quillspark"); };
    env.pid = 4242;
    // Reads accept_elevation when it is called, so a test can change the answer after env is set
    // up. The script is recorded even when the answer is no.
    env.start_elevated = [this](const fs::path& script) {
      elevated.push_back(script);
      return accept_elevation;
    };
    // Counts the request instead of ending the test process.
    env.exit_now = [this] { ++exits; };
  }

  // Built from the current settings and env at each call, so changes to them must come before it.
  Updater updater() const { return Updater(settings, kDebianPackage, env); }

  // With nullopt nothing is served at the signature's address.
  void publish(const std::string& package, std::optional<std::string> signature) {
    server.serve("/quillspark_0.2.0_amd64.deb", {200, package});
    if (signature) server.serve("/quillspark_0.2.0_amd64.deb.sig", {200, *signature});
  }
};

TEST_F(UpdaterTest, CheckReadsTheVersionDocumentWithoutCaches) {
  // The document names no package, so the address expected below under "msi" is put together from
  // the base and the version.
  server.serve("/version.json", {200, R"({"version":"0.2.0","notes":"Faster sync"})"});
  const auto result = updater().check();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(*result, (json{{"version", "0.2.0"},
                           {"msi", package_url},
                           {"notes", "Faster sync"},
                           {"released", ""},
                           {"current", "0.1.2"}}));
  // One request in all: a check neither asks twice nor goes on to fetch the package.
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string request = server.requests()[0];
  EXPECT_TRUE(request.starts_with("GET /version.json HTTP/1.1\r\n")) << request;
  EXPECT_NE(request.find("\r\nCache-Control: no-cache\r\n"), std::string::npos) << request;
}

// One case for each stage a check can fail at: the HTTP status, the JSON parser and the missing
// version. Only the start of the error is compared, as the parser adds its own words after
// "manifest json: ".
TEST_F(UpdaterTest, CheckFailures) {
  struct Case {
    testing::TestResponse response;
    std::string error_start;
  };
  const Case cases[] = {
      {{503, "busy"}, "manifest: The requested URL returned error: 503"},
      {{200, "<html>"}, "manifest json: "},
      {{200, R"({"released":"2025-04-01"})"}, "manifest has no version"},
  };
  for (const auto& c : cases) {
    // Serving the same path again replaces the earlier answer, which lets one server carry all the
    // cases.
    server.serve("/version.json", c.response);
    const auto result = updater().check();
    ASSERT_FALSE(result) << c.error_start;
    EXPECT_TRUE(result.error().starts_with(c.error_start)) << result.error();
  }
}

TEST_F(UpdaterTest, CheckAgainstAServerThatNeverAnswersEndsAtTheTimeout) {
  testing::SilentServer silent;
  settings.base = silent.base();
  // Much shorter than the fixture's 5000 ms, so the upper bound of 3 seconds below also proves
  // that this setting is the one obeyed.
  settings.timeout = 200ms;
  const auto started = std::chrono::steady_clock::now();
  const auto result = updater().check();
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("manifest: ")) << result.error();
  // The error may use either wording for a timeout, so both are accepted.
  const bool timed_out = result.error().find("timed out") != std::string::npos ||
                         result.error().find("timeout") != std::string::npos;
  EXPECT_TRUE(timed_out) << result.error();
  // An end before 200 ms would mean the connection failed at once rather than timed out.
  EXPECT_GE(took, 200ms);
  EXPECT_LT(took, 3s);
}

TEST_F(UpdaterTest, InstallWritesThePackageAndItsScriptIntoAPrivateFolderStartsItElevatedAndExits) {
  const std::string package = deb_of_size(5000);
  publish(package, publisher.sign(package));
  // Another user's files at the names once used in the shared temporary folder.
  fs::create_directories(temp.path() / "Quillspark-update.deb" / "planted");
  // Both names are taken by folders that are not empty, so an install that wrote straight to the
  // shared folder would fail on them.
  fs::create_directories(temp.path() / "Quillspark-update.sh" / "planted");
  const auto installed = updater().install(package_url);
  ASSERT_TRUE(installed) << installed.error();

  std::vector<fs::path> folders;
  for (const auto& name : files_in(temp.path())) {
    // The comparison minds case: the planted names start with a capital Q and are passed over,
    // leaving only the folder the install made.
    if (name.string().starts_with("quillspark-update-")) folders.push_back(temp.path() / name);
  }
  ASSERT_EQ(folders.size(), 1u);
  const fs::path folder = folders[0];
  // Exactly 0700: other users can neither list the folder nor swap the package between its check
  // and its installation.
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
  const fs::path package_path = folder / "Quillspark-update.deb";
  const fs::path script_path = folder / "Quillspark-update.sh";
  EXPECT_EQ(platform::read_file(package_path), package);
  ScriptValues values;
  values.pid = 4242;
  values.image = "quillspark";
  values.exe = "/opt/quillspark/bin/quillspark";
  values.package = package_path.string();
  values.package_sha256 = sha256_hex(package);
  values.folder = folder.string();
  // Both sides use the default LinuxScriptTools, so they agree whether or not a helper is
  // installed on the machine running the test.
  EXPECT_EQ(platform::read_file(script_path), linux_update_script(values));
  EXPECT_EQ(fs::status(package_path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(script_path).permissions(), fs::perms::owner_all);
  EXPECT_EQ(elevated, std::vector<fs::path>{script_path});
  EXPECT_EQ(exits, 1);
}

// Every case has a good package and signature, so the failure comes from a later step: making the
// folder, finding the program's own path, or elevation. The caller must get that step's error, and
// nothing may stay on disk.
TEST_F(UpdaterTest, FailuresOnceDownloadedRemoveThePrivateFolder) {
  const std::string package = deb_of_size(5000);
  publish(package, publisher.sign(package));
  struct Case {
    const char* what;
    fs::path root;
    std::function<std::expected<fs::path, std::string>()> own_executable;
    bool accept_elevation;
    std::string error;
  };
  const auto exe = [] { return fs::path("/opt/quillspark/bin/quillspark"); };
  const Case cases[] = {
      {"no root", temp.path() / "missing", exe, true, "update folder: No such file or directory"},
      {"own path unknown", temp.path(), [] { return std::unexpected(std::string("Permission denied")); }, true,
       "Permission denied"},
      {"elevation declined", temp.path(), exe, false, "update cancelled (elevation declined)"},
  };
  for (const auto& c : cases) {
    env.folder_root = c.root;
    env.own_executable = c.own_executable;
    accept_elevation = c.accept_elevation;
    const auto installed = updater().install(package_url);
    ASSERT_FALSE(installed) << c.what;
    EXPECT_EQ(installed.error(), c.error) << c.what;
    EXPECT_TRUE(files_in(temp.path()).empty()) << c.what;
  }
  // Only the declined case got as far as starting a script; the other two failed before it.
  EXPECT_EQ(elevated.size(), 1u);
  EXPECT_EQ(exits, 0);
}

// Each case spoils one thing and expects its own error, with temp still empty afterwards. The
// small package is signed correctly, so its refusal comes from the package check and not from the
// signature. The signature cases share one error text, whether the signature is missing,
// malformed, too long, or made by another key or for other bytes.
TEST_F(UpdaterTest, BadDownloadsAreRefusedBeforeAnythingIsWritten) {
  const std::string good = deb_of_size(5000);
  const std::string small = deb_of_size(3000);
  const std::string big = deb_of_size(10000);  // over the cap
  const testing::TestKey stranger;
  struct Case {
    const char* what;
    testing::TestResponse package;
    std::optional<std::string> signature;
    std::string error;
  };
  const Case cases[] = {
      {"error status", {404, "no"}, std::nullopt, "download: The requested URL returned error: 404"},
      {"3000 bytes", {200, small}, publisher.sign(small), "download is not a Debian package"},
      {"no signature", {200, good}, std::nullopt, "download is not signed by the publisher"},
      {"malformed signature", {200, good}, "not a signature", "download is not signed by the publisher"},
      {"signature in hex", {200, good}, std::string(128, 'a'), "download is not signed by the publisher"},
      {"another key", {200, good}, stranger.sign(good), "download is not signed by the publisher"},
      {"another package", {200, good}, publisher.sign(small), "download is not signed by the publisher"},
      {"over the cap", {200, big}, publisher.sign(big), "download is too large (over 8 KiB)"},
      {"trickle", {200, good, 10ms}, publisher.sign(good), "download read: timed out: no complete answer within 1 second"},
      {"signature over its cap", {200, good}, std::string(5000, 's'), "download is not signed by the publisher"},
  };
  // The trickle case runs into this deadline, which its error gives as 1 second. The general
  // timeout of 5000 ms would be reached much later.
  settings.package_deadline = 1000ms;
  for (const auto& c : cases) {
    server.serve("/quillspark_0.2.0_amd64.deb", c.package);
    // A case without a signature must serve a 404 here, or the signature of an earlier case would
    // still be answered.
    server.serve("/quillspark_0.2.0_amd64.deb.sig", c.signature ? testing::TestResponse{200, *c.signature}
                                                                : testing::TestResponse{404, "no"});
    const auto installed = updater().install(package_url);
    ASSERT_FALSE(installed) << c.what;
    EXPECT_EQ(installed.error(), c.error) << c.what;
    EXPECT_TRUE(files_in(temp.path()).empty()) << c.what;
  }
  EXPECT_TRUE(elevated.empty());
  EXPECT_EQ(exits, 0);
}

// The Windows Installer package is checked as the Debian one, signature first, and
// goes with its batch script.
TEST_F(UpdaterTest, MsiPackagesAreCheckedAndSignedBeforeTheirScriptIsWritten) {
  // The leading mark is 8 bytes without a zero among them, so the string takes it whole and the
  // total comes to size, as in deb_of_size.
  const auto msi_of_size = [](std::size_t size) {
    return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + std::string(size - 8, 'm');
  };
  const std::string good = msi_of_size(5000);
  const std::string small = msi_of_size(3000);
  const std::string deb = deb_of_size(5000);
  const testing::TestKey stranger;
  struct Case {
    const char* what;
    std::string package;
    std::string signature;
    std::string error;  // none: installed
  };
  // The signed case must stay last: the refused ones check that elevated and temp are empty, which
  // no longer holds once a package is installed.
  const Case cases[] = {
      {"3000 bytes", small, publisher.sign(small), "download is not an MSI"},
      {"a Debian package", deb, publisher.sign(deb), "download is not an MSI"},
      {"another key", good, stranger.sign(good), "download is not signed by the publisher"},
      {"signed", good, publisher.sign(good), ""},
  };
  // Forward slashes, because the path type on the test's platform splits only there; the script's
  // image name "quillspark.exe" is the last part of this path.
  env.own_executable = [] { return fs::path("/opt/Quillspark/quillspark.exe"); };
  const Updater msi_updater(settings, kWindowsInstaller, env);
  for (const auto& c : cases) {
    server.serve("/Quillspark-0.2.0.msi", {200, c.package});
    server.serve("/Quillspark-0.2.0.msi.sig", {200, c.signature});
    const auto installed = msi_updater.install(server.base() + "Quillspark-0.2.0.msi");
    if (!c.error.empty()) {
      ASSERT_FALSE(installed) << c.what;
      EXPECT_EQ(installed.error(), c.error) << c.what;
      EXPECT_TRUE(files_in(temp.path()).empty()) << c.what;
      EXPECT_TRUE(elevated.empty()) << c.what;
      continue;
    }
    ASSERT_TRUE(installed) << installed.error();
    ASSERT_EQ(elevated.size(), 1u);
    // The private folder's name is not known beforehand, so it is taken from the script that was
    // started.
    const fs::path folder = elevated[0].parent_path();
    EXPECT_EQ(folder.parent_path(), temp.path());
    EXPECT_EQ(elevated[0].filename(), "Quillspark-update.cmd");
    EXPECT_EQ(platform::read_file(folder / "Quillspark-update.msi"), good);
    // The digest and folder stay empty here, since the batch script uses neither.
    ScriptValues values;
    values.pid = 4242;
    values.image = "quillspark.exe";
    values.exe = "/opt/Quillspark/quillspark.exe";
    values.package = (folder / "Quillspark-update.msi").string();
    EXPECT_EQ(platform::read_file(elevated[0]), windows_update_script(values));
    EXPECT_EQ(exits, 1);
  }
}

TEST_F(UpdaterTest, RefusedUrlIsNeverFetched) {
  // The host is right and only the capital letters of the ending are wrong, so the refusal shows
  // that the ending is compared with case.
  const auto installed = updater().install(server.base() + "quillspark_0.2.0_amd64.DEB");
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "refused: update URL must be a .deb on " + server.host());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdaterTest, CommandsRunOnWorkersAndReplyNullOnceInstalled) {
  const std::string package = deb_of_size(5000);
  publish(package, publisher.sign(package));
  server.serve("/version.json", {200, R"({"version":"0.2.0"})"});
  ipc::testing::FakeExecutor executor;
  ipc::Registry registry(executor);
  register_update_commands(registry, std::make_shared<const Updater>(updater()));

  std::vector<ipc::Reply> replies;
  registry.dispatch("check_update", json::object(), [&](ipc::Reply r) { replies.push_back(r); });
  registry.dispatch("install_update", {{"url", package_url}}, [&](ipc::Reply r) { replies.push_back(r); });
  // Both commands are still waiting at this point: dispatch has only queued them, and drain() runs
  // them.
  EXPECT_EQ(executor.workers.size(), 2u);
  executor.drain();
  ASSERT_EQ(replies.size(), 2u);
  ASSERT_TRUE(replies[0]) << replies[0].error();
  EXPECT_EQ((*replies[0])["version"], "0.2.0");
  ASSERT_TRUE(replies[1]) << replies[1].error();
  // A successful install replies with JSON null, not with an empty object or text.
  EXPECT_EQ(*replies[1], nullptr);
  EXPECT_EQ(exits, 1);
}

TEST_F(UpdaterTest, TheCheckMadeAheadAnswersTheNextCheckOnceWithoutAskingAgain) {
  server.serve("/version.json", {200, R"({"version":"0.2.0"})"});
  ipc::testing::FakeExecutor executor;
  ipc::Registry registry(executor);
  const auto shared = std::make_shared<const Updater>(updater());
  auto ahead = std::make_shared<CheckedAhead>(shared);
  register_update_commands(registry, shared, ahead);
  // Fetches 0.2.0 at once, without the executor. The server then changes to 0.3.0, so the version
  // in a reply tells whether it was kept or freshly fetched.
  ahead->check_now();
  server.serve("/version.json", {200, R"({"version":"0.3.0"})"});

  std::vector<ipc::Reply> replies;
  for (int i = 0; i < 2; ++i) {
    registry.dispatch("check_update", json::object(), [&](ipc::Reply r) { replies.push_back(r); });
    executor.drain();
  }
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ((*replies[0])["version"], "0.2.0");
  EXPECT_EQ((*replies[1])["version"], "0.3.0");
  // One request came from check_now() and one from the second command; the first command was
  // answered without the server.
  EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
}  // namespace qs::update
